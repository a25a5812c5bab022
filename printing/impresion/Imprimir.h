// The print request of one stored voucher through its report file: formulas,
// record selection, report files, printer settings, destination, copies and
// the order split per printer; accounting vouchers print their entries and
// kitchen orders go to the ticket printer.
#pragma once

#include "library/base/Moneda.h"

#include <QString>
#include <QStringList>

namespace lumbra::impresion {

// What a voucher print is asked.
struct OpcionesImpresion {
    QString tc, idComprobante, idComplemento;
    QString tcFormulario;       // the report family or file the caller names
    QStringList formulasExtra;  // at least one element (callers pass {""})
    bool sinFiltro = false;     // no selection of the voucher itself
    QString fecha;              // of an accounting voucher's entries
    QString modoImpresion;      // "Todos" or "": every copy; else a file
    bool unaCopia = false;
};

// Prints the voucher. `orden` must hold element 0. `seleccion`, `orden`,
// `destino` (-1 asks for the settings' default) and `esContable` come back
// changed as the request left them. Errors go to the error reporter
// ("ImprimirComprobante"); the caller is not told the outcome.
void ImprimirComprobante(const OpcionesImpresion& op, QStringList& orden, QString& seleccion, int& destino,
                         bool& esContable);

// The same with the options one by one, as older callers pass them.
void ImprimirComprobante(const QString& tc, const QString& idComprobante, const QString& idComplemento,
                         const QString& tcFormulario, QStringList& orden, QString& seleccion,
                         const QStringList& formulasExtra, int& destino, bool sinFiltro, const QString& fecha,
                         const QString& modoImpresion, bool& esContable, bool unaCopia);

// Why a print of the voucher to a file writes nothing, as the print settings
// of its type for this workstation say: an order sent to the kitchen or bar
// printer, a type printed selectively or on the fiscal printer. "" when the
// settings print a report.
QString MotivoSinArchivo(const QString& tc, const QString& idComprobante);

// The report key of a retention certificate type: "IBR" gives "RETIBR",
// "IVA" "RETIVA", "GAN" "RETIGAN" (any letter case, blanks around ignored);
// "" for any other type. A certificate prints with the payment family's
// retention road under that key.
QString ClaveReporteCertificado(const QString& tc);

// Company name and tax number of a business unit; the company's own when the
// unit is empty, missing or has no tax number.
void ObtenerDatosUnidadNegocio(const QString& unidad, QString& nombre, QString& cuit);

// Cash and card totals and labels of the receipt that paid an invoice.
void MediosPagoRecibo(const QString& tc, const QString& idComprobante, Moneda& totalEfectivo, Moneda& totalTarjeta,
                      QString& etiquetaEfectivo, QString& etiquetaTarjeta);

// A printer text "printer|port" split in two (both "" for a blank text); a
// text without "|" raises the invalid-argument error 5.
void PartirImpresora(const QString& texto, QString& impresora, QString& puerto);

}  // namespace lumbra::impresion
