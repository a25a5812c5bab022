// Amounts in words.
#include "library/base/Regional.h"
#include "lookups/Letras.h"
#include "tests/support/BaseProceso.h"

#include <gtest/gtest.h>

using namespace lumbra;

namespace {

// A number as text and the words expected for it.
struct CasoNumero {
    const char* numero;
    const char* letras;
};

class Letras : public prueba::BaseProceso {};  // the regional defaults: decimal comma

// "un" is used before mil, millón and the tens ending in one, and any fraction is dropped, so
// "0,5" gives "cero".
TEST_F(Letras, NumerosDeLaTabla) {
    const CasoNumero casos[] = {
        {"1", "un"},
        {"16", "dieciseis"},
        {"21", "veintiun"},
        {"31", "treinta y un"},
        {"100", "cien"},
        {"101", "ciento un"},
        {"115", "ciento quince"},
        {"1000", "un mil"},
        {"1100", "un mil cien"},
        {"21000", "veintiun mil"},
        {"100100", "cien mil cien"},
        {"1000000", "un mill\u00f3n"},
        {"1200000", "un mill\u00f3n doscientos mil"},
        {"2500000", "dos millones quinientos mil"},
        {"1000000000", "un mil millones"},
        {"5000000000", "cinco mil millones"},
        {"-5", "menos cinco"},
        {"0,5", "cero"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(NumeroEnLetras(QString::fromUtf8(c.numero)), QString::fromUtf8(c.letras)) << c.numero;
}

// Text that is not wholly a number gives "cero". "-0,5" has a whole part of zero, so it gets no
// "menos". With the default separators "1.234" is one thousand two hundred thirty-four.
TEST_F(Letras, OtrosNumeros) {
    const CasoNumero casos[] = {
        {"0", "cero"},
        {"", "cero"},
        {"abc", "cero"},
        {"12abc", "cero"},
        {"-0,5", "cero"},
        {"10", "diez"},
        {"11", "once"},
        {"15", "quince"},
        {"20", "veinte"},
        {"29", "veintinueve"},
        {"99", "noventa y nueve"},
        {"110", "ciento diez"},
        {"200", "doscientos"},
        {"999", "novecientos noventa y nueve"},
        {"1001", "un mil un"},
        {"1999999", "un mill\u00f3n novecientos noventa y nueve mil novecientos noventa y nueve"},
        {"1001000000", "un mil un millones"},
        {"1.234", "un mil doscientos treinta y cuatro"},    // thousands separator
        {"1234,99", "un mil doscientos treinta y cuatro"},  // the fraction is not written
        {"999999999999",
         "novecientos noventa y nueve mil novecientos noventa y nueve millones novecientos noventa y nueve mil "
         "novecientos noventa y nueve"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(NumeroEnLetras(QString::fromUtf8(c.numero)), QString::fromUtf8(c.letras)) << c.numero;
}

// Whole parts of more than twelve digits are written whole, not cut to their
// last twelve digits.
TEST_F(Letras, MasDeDoceDigitos) {
    // A billón is 10^12 and a trillón 10^18; the same "un" and plural rules as for millón apply.
    const CasoNumero casos[] = {
        {"1000000000000", "un bill\u00f3n"},
        {"2000000000000", "dos billones"},
        {"1000000000001", "un bill\u00f3n un"},
        {"1000001000000", "un bill\u00f3n un mill\u00f3n"},
        {"2500000000000", "dos billones quinientos mil millones"},
        {"922337203685477",
         "novecientos veintidos billones trescientos treinta y siete mil doscientos tres millones seiscientos "
         "ochenta y cinco mil cuatrocientos setenta y siete"},
        {"1000000000000000000", "un trill\u00f3n"},
        {"-3000000000000", "menos tres billones"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(NumeroEnLetras(QString::fromUtf8(c.numero)), QString::fromUtf8(c.letras)) << c.numero;
}

// A `moneda` of nullopt means no currency word in the phrase.
struct CasoImporte {
    const char* importe;
    std::optional<const char*> moneda;
    const char* frase;
};

// Cents are always two digits: one decimal is padded (",5" gives 50), a third decimal is cut, not
// rounded (",567" gives 56), ",00" drops the cents phrase, and no decimals at all gives "con
// 00/100". Blanks inside the amount are removed and the currency is trimmed.
TEST_F(Letras, ImportesDeLaTabla) {
    const CasoImporte casos[] = {
        {"1234,56", std::nullopt, "un mil doscientos treinta y cuatro con 56/100"},
        {"1234,56", "Pesos", "un mil doscientos treinta y cuatro Pesos con 56/100"},
        {"1234,5", std::nullopt, "un mil doscientos treinta y cuatro con 50/100"},
        {"1234,567", std::nullopt, "un mil doscientos treinta y cuatro con 56/100"},
        {"1234,00", std::nullopt, "un mil doscientos treinta y cuatro"},
        {"1234", std::nullopt, "un mil doscientos treinta y cuatro con 00/100"},
        {"0,50", std::nullopt, "cero con 50/100"},
        {",50", std::nullopt, "cero con 50/100"},
        // more cases of the same rules
        {" 1 234,56 ", std::nullopt, "un mil doscientos treinta y cuatro con 56/100"},
        {"1234,00", " Pesos ", "un mil doscientos treinta y cuatro Pesos"},
        {"1234", "Pesos", "un mil doscientos treinta y cuatro Pesos con 00/100"},
        {"1234,01", std::nullopt, "un mil doscientos treinta y cuatro con 01/100"},
        {"-15,25", std::nullopt, "menos quince con 25/100"},
        {"1234567890123,45", std::nullopt,
         "un bill\u00f3n doscientos treinta y cuatro mil quinientos sesenta y siete millones ochocientos noventa mil "
         "ciento veintitres con 45/100"},
    };
    for (const auto& c : casos) {
        const auto moneda = c.moneda ? std::optional<QString>(QString::fromUtf8(*c.moneda)) : std::nullopt;
        // Width 0 means no fixed width; "Centavos" appears in none of the expected phrases.
        EXPECT_EQ(ImporteEnLetras(QString::fromUtf8(c.importe), 0, moneda, QStringLiteral("Centavos")),
                  QString::fromUtf8(c.frase))
            << c.importe;
    }
}

// An amount written in exponent form, as a real's general text writes one
// below 1e-4, is the amount it writes to four decimals: a floating-point
// residue of zero is zero, never the words of its mantissa ("cinco Pesos con
// 55/100", "un Pesos con 5e/100").
TEST_F(Letras, ImporteEnFormaExponencial) {
    // "1,2345e3" is 1234,5, so it gives 50/100; the negative residue "-2E-9" gives "cero" with no
    // "menos".
    const CasoImporte casos[] = {
        {"5,55111512312578e-17", "Pesos", "cero Pesos con 00/100"},
        {"1,5e-7", "Pesos", "cero Pesos con 00/100"},
        {"-2E-9", std::nullopt, "cero con 00/100"},
        {"1,2345e3", std::nullopt, "un mil doscientos treinta y cuatro con 50/100"},
        {"1,5e+2", "Pesos", "ciento cincuenta Pesos con 00/100"},
    };
    for (const auto& c : casos) {
        const auto moneda = c.moneda ? std::optional<QString>(QString::fromUtf8(*c.moneda)) : std::nullopt;
        EXPECT_EQ(ImporteEnLetras(QString::fromUtf8(c.importe), 0, moneda, QStringLiteral("Centavos")),
                  QString::fromUtf8(c.frase))
            << c.importe;
    }
}

// When the amount has decimals the width cuts or pads the whole phrase: "cinco con 50/100" (16
// characters) gets 4 trailing blanks, and the 10-character cut keeps "un mil dos".
TEST_F(Letras, AnchoFijo) {
    // The width applies to the words; the " con 00/100" of an amount without
    // decimals follows it.
    EXPECT_EQ(ImporteEnLetras(QStringLiteral("1234"), 20), QStringLiteral("un mil doscientos tr con 00/100"));
    EXPECT_EQ(ImporteEnLetras(QStringLiteral("5"), 10), QStringLiteral("cinco      con 00/100"));
    EXPECT_EQ(ImporteEnLetras(QStringLiteral("5,50"), 20), QStringLiteral("cinco con 50/100    "));
    EXPECT_EQ(ImporteEnLetras(QStringLiteral("1234,56"), 10), QStringLiteral("un mil dos"));
}

TEST_F(Letras, SeparadorPunto) {
    // The separators are swapped for this test only, through the shared regional object.
    Regional().SeparadorDecimal = QLatin1Char('.');
    Regional().SeparadorMiles = QLatin1Char(',');
    EXPECT_EQ(ImporteEnLetras(QStringLiteral("1234.56")),
              QStringLiteral("un mil doscientos treinta y cuatro con 56/100"));
    // The comma is then no decimal separator: no cents at all.
    EXPECT_EQ(ImporteEnLetras(QStringLiteral("1,234")),
              QStringLiteral("un mil doscientos treinta y cuatro con 00/100"));
}

TEST_F(Letras, Tablas) {
    // The tables are loaded before they are read.
    CargaTablasLetras();
    const TablasLetras& t = TablasDeLetras();
    EXPECT_EQ(t.Unidades.value(1), QStringLiteral("un"));
    // Centenas holds "cien" at 10, apart from its entries for the digits.
    EXPECT_EQ(t.Centenas.value(10), QStringLiteral("cien"));
    EXPECT_EQ(t.DecenasCompuestas.value(3), QStringLiteral("treinta y "));
    // The compound tens end in "y " or "i", so the unit word is appended to them directly.
    EXPECT_EQ(t.DecenasCompuestas.value(2), QStringLiteral("veinti"));
    EXPECT_EQ(t.Especiales.value(15), QStringLiteral("quince"));
    // Index 0 of every table is empty, so a zero digit adds no words.
    for (const QStringList* l : {&t.Unidades, &t.Decenas, &t.Centenas, &t.DecenasCompuestas, &t.Especiales})
        EXPECT_EQ(l->value(0), QString());
}

}  // namespace
