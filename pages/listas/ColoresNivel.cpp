// The level of an account code judged by its length against the level ends
// of the chart of accounts, read afresh on every call.
#include "lookups/PlanCuentas.h"
#include "pages/MarcoPagina.h"

namespace lumbra {

namespace {

struct Nivel {
    const char* color;
    qint16 proxima;
    qint16 anterior;
};

Nivel NivelDe(const QString& Cuenta) {
    CargaDigitosPlan();
    CargaNivelesPlan();
    const qint16 e1 = FinNivel.Capitulo, e2 = FinNivel.SubCapitulo, e3 = FinNivel.Rubro, e4 = FinNivel.SubRubro,
                 e5 = FinNivel.Cuenta, e6 = FinNivel.SubCuenta;
    const qsizetype n = Cuenta.size();
    if (n == 0) return {"#f9aba9", e1, 0};
    if (n == e1) return {"#f9aba9", e2, 0};
    if (n <= e2) return {"#f0aaa8", e3, e1};
    if (n <= e3) return {"#f0bab7", e4, e2};
    if (n <= e4) return {"#f0cac6", e5, e3};
    if (n <= e5) return {"#ffcac4", e6, e4};
    if (n <= e6) return {"#ffcac3", e6, e5};
    return {"#f0cac0", e6, e6};
}

}  // namespace

QString clsConsCptesVtas::ObtenerColorNivel(const QString& Cuenta) const {
    return QString::fromLatin1(NivelDe(Cuenta).color);
}

qint16 clsConsCptesVtas::ObtenerProximaCuenta(const QString& Cuenta) const { return NivelDe(Cuenta).proxima; }

qint16 clsConsCptesVtas::ObtenerAnteriorCuenta(const QString& Cuenta) const { return NivelDe(Cuenta).anterior; }

}  // namespace lumbra
