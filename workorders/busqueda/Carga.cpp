#include "workorders/busqueda/Carga.h"

#include <cmath>

namespace lumbra {

namespace {
bool cargando = false;
}

int AnchoXPorDefecto(int letras) { return letras <= 0 ? 0 : letras * 120; }

int InterfazCarga::X(int letras) const {
    if (letras <= 0) return 0;  // the empty text has no width
    return AnchoX ? AnchoX(letras) : AnchoXPorDefecto(letras);
}

Avance CalcularAvance(long leidos, long total) {
    Avance a;
    if (total > 0) {
        a.Porcentaje = double(leidos) * 100.0 / double(total);
        if (a.Porcentaje > 100) a.Porcentaje = 100;
        a.Texto = QString::number(leidos) + QStringLiteral(" de ") + QString::number(total);
    } else {
        a.Porcentaje = -1;
        a.Texto = QString::number(leidos);
    }
    return a;
}

bool CargaEnCurso() { return cargando; }

GuardiaCarga::GuardiaCarga() {
    if (!cargando) {
        cargando = true;
        tomada_ = true;
    }
}

GuardiaCarga::~GuardiaCarga() {
    if (tomada_) cargando = false;
}

}  // namespace lumbra
