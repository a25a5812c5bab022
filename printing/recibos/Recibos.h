// Print data of receipts and payments: this workstation's rows of AUX_MV_CPTE
// that the receipt and payment reports print (each row pairs one settled
// voucher with one payment means of the voucher's entry), the other vouchers
// printed under it, filler rows, further copies, and the report formulas of
// totals, retentions, discounts, amount in words and concept.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace lumbra {

// Prepares the print rows of one receipt (CB, CBCT, CBFP) or payment (PG,
// OPG, PGFP; also the retention certificates IBR, IVA, GAN).
// - TC, Sucursal, Numero, Letra: the voucher; IdComprobante is the three
//   parts joined as passed.
// - Cuenta: customer or supplier account; "" for receipts. When not blank it
//   limits the look-ups of the applied vouchers and the other vouchers.
// - Formulas: the caller's report formulas; element 0 is kept, the eleven
//   formulas become elements 1 to 11 (anything beyond element 0 is dropped).
//   Untouched when the voucher has neither applications nor entry lines.
// - CopiasPorPagina: copies of the page (2 and up add copies 2..n).
// - ItemsPorPagina: rows per page, filled with blank rows; -1 for none.
// The rows are keyed by SeccionEquipo; this station's earlier rows are
// deleted first, while the call holds the reservation of the workstation's
// print rows (ReservaFilasImpresion; past the command time-out it writes
// nothing and says so in Falla, with Comprobantes 0). Texts go into the rows whatever characters they hold, but
// for NUL, which no text column keeps (ValorGuardable). Errors the database
// reports for a statement are passed over without a message; any other
// error is put to the operator (retry, ignore or leave).
// What the preparation gives back: whether the receipt or payment was
// found, with applications or entry lines, and got its rows (1; 0 when it
// has neither), and, when a print row could not be written (or the steps
// left before their end), why, naming the voucher and with the database's
// reason (the rows are then incomplete and must not be printed).
struct ResultadoRecibo {
    int Comprobantes = -1;
    QString Falla;
};

ResultadoRecibo GeneraAuxiliarRecibo_PagoCobranza(const QString& TC, const QString& Sucursal, const QString& Numero,
                                                  const QString& Letra, const QString& Cuenta, QStringList& Formulas,
                                                  qint32 CopiasPorPagina, qint32 ItemsPorPagina);

// Retention-account checks: codigo unchanged when MA_CUENTAS has that account
// with the payment means of the check (RI VAT, RG income tax, RB gross
// income, RO other retentions), else "". An empty codigo gives "" without a
// query. Database errors reach the caller.
QString ObtenerCuentaRetIVA(const QString& codigo);
QString ObtenerCuentaRetGanancias(const QString& codigo);
QString ObtenerCuentaRetIIBB(const QString& codigo);
QString ObtenerCuentaRetOtra(const QString& codigo);

}  // namespace lumbra
