// Voucher and entry numbering of the accounting: the numbering book of a
// voucher type, the proposal of the next voucher number and its check against
// the books, the registration type, the next entry number and the fiscal
// period of an entry.
//
// Proposals are read from the stored rows and never reserved: two
// workstations asking at the same time get the same number.
#pragma once

#include <QString>
#include <QVariant>
#include <QtGlobal>

namespace lumbra {

// Talonario of the book last chosen by Obtener_Nro_Comprobante_Contable or
// last matched by ValidaNumeroComprobante; 0 until one of them sets it.
extern qint32 ControlTalonario;

// ---- Numbering books and entries ----

// A voucher number as a numbering book gives it: the book's branch (4
// digits), its last number for the letter (8 digits, "00000001" for 0), the
// letter used, whether the number may be edited and the last allowed number.
struct NumeroComprobante {
    QString Sucursal;
    QString Numero;
    QString Letra;
    QString NroHasta;
    bool ModificaNumeracion = false;
};

// What is asked of the numbering books of TC. Partida holds the branch and
// letter asked for (Sucursal "" = none, "*0002" = the books whose letter-A
// branch is 0002; Letra "" = "X", "*B" = the books serving B) and the values
// the result keeps where no book sets them.
struct PedidoNumeroContable {
    QString TC;
    NumeroComprobante Partida;
    QString Fecha;
    QString UnidadNegocio;
};

// Chooses the numbering book of TC for the letter, the branch and the
// business unit, and gives its number. A type without books gives "1", "1",
// "X"; when no book can be taken the result keeps the values of Partida
// (and, when a book had no number left, the operator is told). Failures go
// to the library's reporter.
NumeroComprobante Obtener_Nro_Comprobante_Contable(const PedidoNumeroContable& pedido);

// Subdiary code under which the entries of TC are numbered; four blanks when
// the type has none (or the subdiary is unknown); "" when the read failed.
QString ObtieneTipoRegCont(const QString& TC);

// The next free entry number of the month, period and registration type
// (blank type: the untyped entries); 0 when the read failed.
qint32 ValidaTCRegistraciones(const QVariant& MesOperativo, const QVariant& Periodo, const QVariant& TipoReg);

// Periodo of the fiscal period whose range holds the date; 0 when none (and
// for an empty date). A text that is not a date raises ErrorLibreria 13.
qint16 ObtienePeriodo(const QString& Fecha);

// ---- Voucher numbers ----

// Proposes the next number of TC (see Obtener_Nro_Comprobante_Contable) and,
// with Verificar, moves it past the numbers already stored for the type.
// TC "" does nothing. Reservado is not read. Failures go to the library's
// reporter.
void Obtener_Nro_Comprobante(const QString& TC, QString& Sucursal, QString& Numero, QString& Letra,
                             bool& ModificaNumeracion, bool Verificar, const QString& Reservado,
                             const QString& UnidadNegocio, bool TCPropio);

// Whether MV_ASIENTOS holds an entry line of the voucher (and of the account
// when Cuenta is not ""); Referencia then receives "MM - NNNNNN". Raises the
// data layer's errors to the caller.
bool ExisteAsiento(const QString& TC, const QString& Sucursal, const QString& Numero, const QString& Letra,
                   QString& Referencia, const QString& Cuenta, bool SinBloqueo);

// Whether a typed voucher number may be used: the letter, the type's external
// numbering, the book's range and expiry. Mensaje receives the reason of a
// refusal ("" when the whole check ran and passed). Letra "" becomes "X".
// Raises the data layer's errors to the caller.
bool ValidaNumeroComprobante(const QString& TC, const QString& Sucursal, const QString& Numero, QString& Letra,
                             QString& Mensaje, const QString& Fecha);

// The voucher type whose books TC uses (configuration key "NUM_" + TC).
QString TCNumeracion(QString TC);

// The letters a voucher number may carry.
inline constexpr const char* LetrasValidas = "A,B,C,E,R,X,M";

}  // namespace lumbra
