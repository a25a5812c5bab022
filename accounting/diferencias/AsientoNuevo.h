// A new difference entry that regularises a pending difference of the list:
// the proposal is made from the difference's stored lines (its net amount,
// VAT rate, supplier, side, date and origin voucher), the entry form turns it
// into its script with number placeholders, and the save takes the voucher
// number, fills the placeholders and runs everything in one transaction: the
// difference becomes "4 - Regularizado" and loses its application row, and
// the new entry is written with its lines, its application row and the
// origin voucher's flag.
#pragma once

#include "accounting/diferencias/AsientoNCPE.h"
#include "accounting/diferencias/ScriptAsiento.h"
#include "library/base/Moneda.h"
#include "library/datos/clsDatos.h"
#include "pages/VinculoPagina.h"

#include <QString>
#include <QStringList>

namespace lumbra::diferencias {

// What the proposal takes from a stored difference.
struct PropuestaAsiento {
    bool Hallada = false;
    VinculoPagina Diferencia;      // the difference, with origin, supplier and state
    bool NDPR = false;             // the supplier on the credit side: a debit note
    Moneda ImporteFCC, ImporteOC;  // the net difference and 0
    QString TasaIVA;               // VAT rate in percent
    QString Fecha;                 // date of the entry, short date
    QString UnegFac;               // business unit
    QString Concepto;
};

// Reads the difference TC/branch/number/letter of `v` (the other values of
// the link are not needed): its header line and its VAT line. Hallada is
// false when the difference has no header line.
PropuestaAsiento PropuestaDeDiferencia(clsDatos& datos, const VinculoPagina& v);

// Fills the entry form with the proposal (GenerarNDPRoNCPE with the VAT rate,
// date, business unit and origin voucher set first).
void ProponerAsiento(AsientoNCPE& a, const PropuestaAsiento& p);

// The script of a new entry with its placeholders filled: the voucher number
// (8 digits) as text, the entry number as a number.
QString CompletarNumeros(const QString& sqlTemp, const QString& numero, const QString& asiento);

// The statements that settle the difference `v`: its lines to state 4, its
// application row removed and, when the new entry leaves the origin voucher's
// flag alone (supplier on the credit side), the flag cleared.
QStringList SentenciasRegularizacion(const VinculoPagina& v, bool ladoHaber);

struct ResultadoAsientoNuevo {
    bool Hecho = false;
    QString Error;   // the first error's description, or the concurrency text
    QString Numero;  // the voucher number taken
};

// Saves the new entry built in `f` (its SqlTemp holds the placeholders) and
// settles the difference `v`, in one transaction: locks the difference's rows
// and checks they still are as `huella` says, takes the voucher number (the
// proposed one when it is still free, else the next one of the numbering),
// runs the settlement and the script, and stores the new difference's state
// as 0 (pending review); COMMIT when no statement failed, else
// ROLLBACK and nothing is written. On success f.Nro holds the number taken.
ResultadoAsientoNuevo GrabarAsientoNuevo(clsDatos& datos, FormularioAsiento& f, const VinculoPagina& v,
                                         const QString& huella);

}  // namespace lumbra::diferencias
