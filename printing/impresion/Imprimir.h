// The print request of one stored voucher through its report file: formulas,
// record selection, report files, printer settings, destination, copies and
// the order split per printer; accounting vouchers print their entries and
// kitchen orders go to the ticket printer.
#pragma once

#include "library/base/Moneda.h"

#include <QString>
#include <QStringList>

namespace lumbra::impresion {

// What a voucher print is asked: the voucher, the report family, the sort
// and selection the request starts from, and where it goes.
struct OpcionesImpresion {
    QString tc, idComprobante, idComplemento;
    QString tcFormulario;          // the report family or file the caller names
    QStringList orden{QString()};  // sort items; element 0 is the family's
    QString seleccion;             // the record selection the request extends
    QStringList formulasExtra{QString()};
    int destino = -1;  // a clsReporte destination; -1 the settings' default
    // The file a file destination writes and its type ("PrintFileName",
    // "PrintFileType").
    QString archivoSalida;
    int tipoArchivo = 0;
    bool sinFiltro = false;  // no selection of the voucher itself
    QString fecha;           // of an accounting voucher's entries
    QString modoImpresion;   // "Todos" or "": every copy; else a file
    bool unaCopia = false;
};

// What the request left: the sort and selection as extended (a second print
// of the same voucher starts from them), the destination it printed to,
// whether the voucher was an accounting one (its entries were printed), the
// file a file destination wrote under its final name (a spreadsheet is
// ".xlsx"; the file asked for when nothing was printed), how many prints of
// the report were made (0: nothing was printed), and whether the voucher was
// missing where its report reads it (the operator was told; nothing printed),
// and whether this workstation's print rows stayed busy with another print
// past the wait (the operator was told; nothing printed).
struct ResultadoImpresion {
    QStringList orden;
    QString seleccion;
    int destino = 0;
    bool esContable = false;
    QString archivoSalida;
    int impresiones = 0;
    bool sinComprobante = false;
    bool sinReserva = false;
};

// Prints the voucher. Errors go to the error reporter ("ImprimirComprobante");
// the result does not say which step the operator left at. A voucher that the
// rows its report reads do not hold (HayComprobanteEnSeleccion) is not
// printed: the operator is told. A voucher printed from this workstation's
// print rows holds their reservation (ReservaFilasImpresion) from that check
// to its last copy; one that waited for it past the connection's command
// time-out is not printed either, and the operator is told.
ResultadoImpresion ImprimirComprobante(const OpcionesImpresion& op);

// Whether the print of the voucher type reads this workstation's print rows
// (its selection restricts AUX_MV_CPTE): sales vouchers and work orders,
// receipts, payments and payment orders. Not a purchase voucher nor a
// retention certificate, which print from their voucher tables alone.
bool LeeFilasDeImpresion(const QString& tc);

// Tells the operator that the voucher was not found: "No se encontró el
// comprobante <type> <number>".
void AvisoComprobanteNoEncontrado(const QString& tc, const QString& idComprobante);

// Whether the rows that `seleccion` reads hold the voucher. True when the
// selection names no voucher number or cannot be read (the print then says
// why). With the form `formulario` (a report name or path) whose definition
// can be read: whether its own query, its views joined as it declares them,
// takes a row under the selection (a sales voucher's form, say, takes this
// workstation's print rows of that voucher, not another one's). Without
// such a form, or when its query fails: for each table the selection names a
// voucher number on, its rows restricted by the selection's terms on that
// table; database errors reach the caller.
bool HayComprobanteEnSeleccion(const QString& seleccion, const QString& formulario = QString());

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
