// Record and account search.
#pragma once

#include "library/datos/clsDatos.h"

#include <QString>

namespace lumbra {

// ADO data-type codes the key may have.
inline constexpr int adTexto = 8;   // adBSTR: text key
inline constexpr int adFecha = 7;   // adDate: a complete date literal
inline constexpr int adEntero = 3;  // adInteger
inline constexpr int adDoble = 5;   // adDouble
inline constexpr int adSimple = 4;  // adSingle

// The statement BuscarRegistro runs (before AdaptarSQL). The key value is
// made safe for its type: a text key with its apostrophes doubled, a number
// read from the start of the value and written with "." as decimal point, a
// date that is not one complete date literal quoted as text, any other value
// bare only when it is a plain number once the blanks around it (of any
// script) are trimmed, and then written so, else quoted.
QString SentenciaBuscarRegistro(const QString& tabla, const QString& valor, const QString& campo, int tipo,
                                const QString& condicion);

// Whether tabla has a row whose `campo` equals `valor` (or that meets
// `condicion`, which then replaces the key test). With `rs`, the recordset is
// left open on the row for the caller: read-only when `soloLectura`, else
// updatable. Failures are put to the operator ("Aviso al Operador", Abort,
// Retry, Ignore); the result is then false unless a row had been seen.
bool BuscarRegistro(const QString& tabla, const QString& valor, const QString& campo, RecordsetPtr* rs = nullptr,
                    int tipo = adTexto, const QString& condicion = QString(), bool soloLectura = true);

// The two statements of BuscarCuenta (by code, by optional code), the
// account text with its apostrophes doubled.
QString SentenciaCuentaPorCodigo(const QString& cuenta);
QString SentenciaCuentaPorOpcional(const QString& cuenta);

// The account of MA_CUENTAS by its code or its optional code (the other one
// when the first finds nothing). On success `cuenta` holds the account's
// Codigo and `rs` stands on its row; `porOpcional` becomes true when a search
// by code found the account through its optional code. `rs` is handed back
// open in every case. Failures raise to the caller.
bool BuscarCuenta(QString& cuenta, RecordsetPtr& rs, bool soloLectura, bool& porOpcional);

}  // namespace lumbra
