// The accounting-voucher page: the entry a voucher produced, read from its
// entry lines (entry head, lines with cheques, due dates and instalments,
// debit and credit sums, the voucher's action history, business unit). Given
// an account, the page shows the entry of the voucher that holds a line of
// that account. The page carries no links.
//
// Every line is written as the page format fixes it, Windows-1252 with CR LF;
// database text is HTML-escaped. One error handler ("Generar"): 4 repeats the
// failing step, 5 goes on with the next one, any other answer leaves the
// writer; the file stays open until the writer is left.
#pragma once

#include "frame/RegistraError.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace lumbra {

class clsCtrlDiff_HTM;

// The file name of the accounting-voucher window's page.
inline QString ArchivoPaginaContable() { return QStringLiteral("FrmControlDiferenciasCBTECTABLE.htm"); }
// The title the page passes to the page head.
inline QString TituloPaginaContable() { return QStringLiteral("ControlDiferenciasCBTEctable"); }

// Writes the page of the voucher (iTC, iSucursal, iNumero, iLetra) into
// `archivo`; `iCuenta` not empty narrows it to the entry holding a line of
// that account. `hoy` is the date the page shows and its head carries;
// `reportar` answers the errors (RegistraError when empty).
void GenerarDetalleContable(const QString& archivo, const QString& iTC, const QString& iSucursal,
                            const QString& iNumero, const QString& iLetra, const QString& iCuenta,
                            const clsCtrlDiff_HTM& marco, const QDate& hoy = QDate::currentDate(),
                            FuncionReportar reportar = {});

// The entry of a voucher that holds a line of the account: the registration
// type, operating month and entry number of that account's first line.
struct ClaveAsiento {
    bool Hallada = false;  // the account has a line in the voucher
    QVariant TipoReg, Mes, Numero;
    // The key counts only with an entry number (a Null one reads as none).
    bool TieneNumero() const;
};

// The SQL texts of the page, as built for a key (for the trace and tests).
namespace sql_detalle_contable {
QString Titulo(const QString& iTC);
// The first line of the account.
QString LineaCuenta(const QString& iTC, const QString& iSucursal, const QString& iNumero, const QString& iLetra,
                    const QString& iCuenta);
// The entry shown: the account's entry when its line was found; the
// account's lines (which find nothing) when it was not; without an account,
// the voucher's lines (the first one is shown).
QString Asiento(const QString& iTC, const QString& iSucursal, const QString& iNumero, const QString& iLetra,
                const QString& iCuenta, const ClaveAsiento& clave);
QString Lineas(const QString& iTC, const QString& iSucursal, const QString& iNumero, const QString& iLetra,
               const QString& iCuenta, const ClaveAsiento& clave);
QString Historial(const QString& iTC, const QString& iSucursal, const QString& iNumero, const QString& iLetra,
                  const ClaveAsiento& clave);
}  // namespace sql_detalle_contable

}  // namespace lumbra
