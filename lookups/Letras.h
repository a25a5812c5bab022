// Amounts in Spanish words, as vouchers, receipts and payments print them:
// "un mil doscientos treinta y cuatro Pesos con 56/100".
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace lumbra {

// The five word tables, indexed from 0 (index 0 is the empty text).
struct TablasLetras {
    QStringList Unidades;           // 0..9:  "", "un", "dos" ... "nueve"
    QStringList Decenas;            // 0..9:  "", "diez", "veinte" ... "noventa"
    QStringList Centenas;           // 0..10: "", "ciento" ... "novecientos", "cien"
    QStringList DecenasCompuestas;  // 0..9:  "", "dieci", "veinti", "treinta y " ...
    QStringList Especiales;         // 0..15: "", "1" ... "10", "once" ... "quince"
};

// Fills the process-wide tables (NumeroEnLetras does it before every use).
void CargaTablasLetras();
const TablasLetras& TablasDeLetras();

// A whole number in words: lower case, single blanks, "menos " before a
// negative number, "cero" below 1 (in absolute value). The text is read in
// the regional number form (thousands separator skipped; a fraction ignored);
// a text that is not a number counts as 0. Every digit of the whole part is
// written, whatever its length (millón, billón, trillón...).
QString NumeroEnLetras(const QString& numero);

// The amount phrase: the whole part in words, " " + the currency word + " "
// (one blank alone without one), then "con NN/100" for the first two
// decimals when they make 01 or more; right-trimmed. With `ancho` (not 0)
// the phrase is fitted to exactly that many characters. An amount without
// decimal separator gets " con 00/100" after the (fitted) phrase. The fourth
// argument, the name of the fractional unit, is accepted and not used.
QString ImporteEnLetras(const QString& importe, int ancho = 0, const std::optional<QString>& moneda = std::nullopt,
                        const QString& centavos = QString());

}  // namespace lumbra
