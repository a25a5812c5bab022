// The cost-centre statement ("INSERT INTO MV_ASIENTOSCCOSTO") and the small
// text rules shared by the entry scans, the distribution dialog and the
// statement writers.
#pragma once

#include "library/base/Moneda.h"
#include "library/datos/TextoSQL.h"

#include <QString>
#include <QVariant>
#include <QtGlobal>

namespace lumbra {

// Cost-centre statements written since SCriptCCosto started; -1 while the
// statements are not numbered; 0 outside a run.
extern qint16 ContadorSecuenciaCC;

// Placeholders of the entry number and of the sequence, filled by
// ClsCCosto::ActualizaHayCuentasCC2 once the entry number is known.
inline const QString MarcaNumeroAsiento = QStringLiteral("@@@@9999");
inline const QString MarcaSecuencia = QStringLiteral("@@@@8888");

// The twelve values of a cost-centre statement, as text. Porcentaje and
// Importe are complete number literals (clsDatos::ValorSQL with "@");
// NumeroAsiento, MesOperativo and Secuencia go in bare.
struct ValoresSentenciaCCosto {
    QString Periodo;
    QString NumeroAsiento;
    QString DebeHaber;
    QString TipoReg;
    QString Moneda;
    QString Fecha;
    QString MesOperativo;
    QString Cuenta;
    QString Secuencia;
    QString CCosto;
    QString Porcentaje;
    QString Importe;
};

// "INSERT INTO MV_ASIENTOSCCOSTO (PERIODO,...,Importe) VALUES ('..',..)".
// Quoted values have their apostrophes doubled; a bare value must be a whole
// number, a placeholder or empty (an empty one leaves two commas side by side,
// which the database rejects), anything else raises ErrorLibreria 13 before
// any SQL is written.
QString ArmaSentenciaCCosto(const ValoresSentenciaCCosto& v);

// Position (from 1) of the first element equal to nombre (ignoring case and
// surrounding blanks) among the elements of lista that a separator follows;
// when none is equal, the number of elements; 0 for an empty list. The last
// element is never compared.
int PosicionColumna(QString lista, const QString& nombre, const QString& separador);

// A number literal read from an SQL statement: "." is always the decimal
// mark there (the regional reader would take "1.500" for fifteen hundred).
// Reading stops at the first character that is not part of the number;
// nothing readable gives 0.
Moneda NumeroDeSentencia(const QString& texto);

// A value of a statement's value list as the statement wrote it: a text
// literal loses its enclosing apostrophes and its doubled apostrophes become
// single ones (so a value written by ArmaSentenciaCCosto reads back whole);
// any other value, trimmed, loses every apostrophe.
QString ValorDeSentencia(const QString& elemento);

// The amount of a statement's value: a number literal, or a text literal
// holding a number ("'150.5'"); an empty value, quoted ('') or not, is 0.
// Anything else raises
// ErrorLibreria 13 with a message that names the value.
Moneda ImporteDeSentencia(const QString& elemento);

// The month (1 to 12) of a date text; raises ErrorLibreria 13 when the text
// is not a date.
int MesDeFecha(const QString& fecha);

// A flag column read as yes/no: numbers non-zero, "True"/"Verdadero" and
// their negatives; a Null or empty value is false. Any other text raises
// ErrorLibreria 13.
bool ValorBandera(const QVariant& valor);

// Checks a value that goes bare into SQL: a whole number (optionally signed,
// blanks around allowed) or a placeholder: "@" followed by "@", letters and digits ("@@@@9999", "@AAAAAA@").
// Raises ErrorLibreria 13 otherwise; an empty value is allowed only when
// vacioPermitido.
void ComprobarValorDesnudo(const QString& valor, bool vacioPermitido);

}  // namespace lumbra
