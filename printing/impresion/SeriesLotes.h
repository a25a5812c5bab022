// Serial and lot numbers of a supply line: the numbers whose quantity is
// greater than zero, as one printable text.
#pragma once

#include <QString>
#include <QStringList>

namespace lumbra::impresion {

// Splits a "|"-separated list: one leading "|" ignored, items trimmed (an
// empty item keeps its place), a trailing "|" or blanks after the last "|"
// add nothing; the items are followed by one more, empty, element. A list
// empty after trimming gives a single empty element.
void Cuenta_Series_Y_Lotes(const QString& lista, QStringList& elementos);

// The numbers of `numeros` whose quantity at the same position of
// `cantidades` reads as an amount greater than 0, each followed by one blank;
// "" when none. Every character of code 255 is removed from `numeros` (the
// caller's text too). A failure is reported through the error reporter
// (routine "Cuenta_Series_Lotes", logged in KVERR.LOG); the answer decides
// (retry, ignore and go on, or keep the numbers selected so far). It never
// raises.
QString Cuenta_Series_Lotes(QString& numeros, const QString& cantidades);

}  // namespace lumbra::impresion
