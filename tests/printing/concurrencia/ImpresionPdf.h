// The print request of a voucher whose print rows were made, to a PDF file,
// as the concurrency tests and the copies of the program they start ask it.
#pragma once

#include "library/reporte/clsReporte.h"
#include "printing/impresion/Imprimir.h"

#include <QString>

namespace prueba_concurrencia {

// One copy of the voucher, every copy's road of its type, written to
// `archivo`.
inline lumbra::impresion::ResultadoImpresion ImprimirAPdf(const QString& tc, const QString& id,
                                                          const QString& archivo) {
    lumbra::impresion::OpcionesImpresion op;
    op.tc = tc;
    op.idComprobante = id;
    op.idComplemento = QStringLiteral("0");
    op.tcFormulario = tc;
    op.modoImpresion = QStringLiteral("Todos");
    op.unaCopia = true;
    op.destino = lumbra::reporte::Reporte().DestinoArchivo;
    op.archivoSalida = archivo;
    op.tipoArchivo = lumbra::reporte::TipoPdf;
    return lumbra::impresion::ImprimirComprobante(op);
}

}  // namespace prueba_concurrencia
