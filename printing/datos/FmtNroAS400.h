// Fixed-width digit text of a number: the integer part zero-padded to a
// minimum width and an exact number of decimal digits, the decimal separator
// left out (the decimals are implied by their position).
#pragma once

#include <QString>
#include <QtGlobal>

namespace lumbra {

// valor is a number as the workstation writes it (optional minus sign,
// digits, the regional decimal separator, digits; no thousands separators).
// enteros is the minimum number of integer digits, decimales the exact number
// of decimal digits; the decimals are cut, never rounded. Examples with the
// separator ",": ("1210,5", 13, 2) -> "000000000121050";
// ("1,23456", 13, 2) -> "000000000000123"; ("12345", 3, 2) -> "1234500".
// A negative enteros or decimales raises ErrorLibreria 5 (invalid argument).
QString FormatearNumeroAS400(const QString& valor, qint16 enteros, qint16 decimales);

}  // namespace lumbra
