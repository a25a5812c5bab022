// A report engine for tests: keeps every print asked of the report object
// and every member called, instead of printing.
#pragma once

#include "library/reporte/clsReporte.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace prueba {

struct ImpresionGrabada : lumbra::reporte::Impresion {
    QString Conexion;  // the connection text handed to Imprimir
};

class GrabadorReporte {
public:
    std::vector<ImpresionGrabada> Impresiones;
    QStringList Llamadas;
    // Runs before a print is kept: it may raise to make the print fail.
    std::function<void(const lumbra::reporte::Impresion&)> AlImprimir;

    void Instalar(lumbra::reporte::clsReporte& r = lumbra::reporte::Reporte()) {
        r.EstablecerMotor([this](const lumbra::reporte::Impresion& i, const QString& conexion) {
            if (AlImprimir) AlImprimir(i);
            ImpresionGrabada g;
            static_cast<lumbra::reporte::Impresion&>(g) = i;
            g.Conexion = conexion;
            Impresiones.push_back(std::move(g));
        });
        r.EstablecerObservador([this](const QString& s) { Llamadas.append(s); });
    }
    static void Quitar(lumbra::reporte::clsReporte& r = lumbra::reporte::Reporte()) {
        r.EstablecerMotor({});
        r.EstablecerObservador({});
    }
    void Limpiar() {
        Impresiones.clear();
        Llamadas.clear();
    }
};

}  // namespace prueba
