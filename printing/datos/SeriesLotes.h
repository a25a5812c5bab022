// Selection of the batches of a supply line by their quantities.
#pragma once

#include <QString>

namespace lumbra::lotes {

// The items of `numeros` (batch numbers separated by "|", a leading "|"
// ignored) whose item at the same position in `cantidades` reads as an amount
// greater than 0, each followed by one blank; "" when there is none. Every
// character of code 255 is removed from `numeros` (the caller's text too).
// An empty `cantidades` selects nothing; items beyond its end are skipped.
QString Cuenta_Series_Lotes(QString& numeros, const QString& cantidades);

}  // namespace lumbra::lotes
