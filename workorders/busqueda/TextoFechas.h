// Date texts of the loads, written without local-time conversions: a load
// writes a date for nearly every cell of a hundred thousand rows, and every
// date-time in local time costs a time-zone lookup. The texts are the
// system's own (TextoFechaCorta, TextoFechaGeneral in library/base).
#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>

namespace lumbra {

// The regional short date of a day (TextoFechaCorta), kept per day.
QString TextoDia(const QDate& dia);
// The general date form (TextoFechaGeneral): the short date, and " hh:mm:ss"
// when the time is not midnight.
QString TextoDiaHora(const QDate& dia, const QTime& hora);

// A date as an engine hands it back in a text: yyyy-mm-dd, optionally
// followed by a blank or "T" and hh:mm[:ss[.fff]].
bool LeerFechaIso(const QString& texto, QDate& dia, QTime& hora);

// The date part and the text of a database value: a date or date-time value,
// or a text in the ISO form, gives its day and the general date form; any
// other value its standard text and no day. Null gives "" and no day.
struct ValorFechaTexto {
    QString Texto;
    QDate Dia;  // valid when the value was a date
    QTime Hora;
};
ValorFechaTexto LeerValorFecha(const QVariant& valor);

}  // namespace lumbra
