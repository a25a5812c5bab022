// Fixed-width number text and the batch selection of a supply line.
#include "library/base/Regional.h"
#include "library/datos/clsDatos.h"
#include "printing/datos/FmtNroAS400.h"
#include "printing/impresion/SeriesLotes.h"
#include "tests/support/BaseProceso.h"

#include <gtest/gtest.h>

using namespace lumbra;

namespace {

class NumeroAS400 : public prueba::BaseProceso {};  // the regional defaults: decimal comma

// Each case gives a value text, the integer and decimal digit counts, and the expected text. For
// "1210,5" with 13 and 2, the integer part is padded to 13 digits ("0000000001210") and the
// decimals to 2 ("50"); a minus sign goes before the digits.
struct Caso {
    const char* valor;
    int enteros, decimales;
    const char* esperado;
};

// An integer part wider than its count is kept whole: "12345" with 3 integer digits still gives
// "1234500".
TEST_F(NumeroAS400, ConComaDecimal) {
    const Caso casos[] = {
        {"1210,5", 13, 2, "000000000121050"},
        {"1210", 13, 2, "000000000121000"},
        {"1210,50", 13, 2, "000000000121050"},
        {"350,25", 13, 6, "0000000000350250000"},
        {"350,5", 13, 6, "0000000000350500000"},
        {"1,23456", 13, 2, "000000000000123"},  // cut, not rounded
        {"-12,5", 13, 2, "-000000000001250"},
        {"12345", 3, 2, "1234500"},
        {"0012,7", 0, 1, "127"},
        {"12,5", 4, 0, "0012"},
        {"", 4, 2, "000000"},
        {",5", 2, 2, "0050"},
        {"12.5", 4, 2, "001300"},  // no separator: read whole, rounded
        {"0", 0, 0, "0"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FormatearNumeroAS400(QString::fromUtf8(c.valor), c.enteros, c.decimales),
                  QString::fromUtf8(c.esperado))
            << c.valor << " " << c.enteros << " " << c.decimales;
}

TEST_F(NumeroAS400, ConPuntoDecimal) {
    // Changing the regional separators changes how the text is read, so the same digits need the
    // point here.
    Regional().SeparadorDecimal = QLatin1Char('.');
    Regional().SeparadorMiles = QLatin1Char(',');
    EXPECT_EQ(FormatearNumeroAS400(QStringLiteral("1210.5"), 13, 2), QStringLiteral("000000000121050"));
    EXPECT_EQ(FormatearNumeroAS400(QStringLiteral("350.25"), 13, 6), QStringLiteral("0000000000350250000"));
    // The comma is no separator then: the integer text stops reading at it.
    EXPECT_EQ(FormatearNumeroAS400(QStringLiteral("12,5"), 4, 2), QStringLiteral("001200"));
}

TEST_F(NumeroAS400, ArgumentoNegativoEsInvalido) {
    EXPECT_THROW(FormatearNumeroAS400(QStringLiteral("1"), -1, 2), ErrorLibreria);
    EXPECT_THROW(FormatearNumeroAS400(QStringLiteral("1"), 2, -1), ErrorLibreria);
    // EXPECT_THROW cannot look at the exception, so this block catches it to check its error
    // number.
    try {
        FormatearNumeroAS400(QStringLiteral("1"), -1, 2);
    } catch (const ErrorLibreria& e) { EXPECT_EQ(e.Numero, 5); }
}

// Batch numbers and quantities are pipe-separated lists matched item by item; the expected text
// lists each selected batch followed by a blank.
struct CasoLotes {
    QString numeros, cantidades, esperado;
};

TEST(SeriesLotes, SeleccionPorCantidad) {
    // The 0xFF character is dropped from a batch number, as the "L1 " result for its case shows.
    const QString c255(QChar(0xFF));
    const CasoLotes casos[] = {
        {"L1|L2", "5|0", "L1 "},
        {"|L1|L2", "|5|3", "L1 L2 "},
        {"L1|L2", "", ""},         // no quantities: nothing selected
        {"L1|L2|L3", "1", "L1 "},  // items beyond the quantities skipped
        {"L1|L2", "0,5|-1", "L1 "},
        {"L" + c255 + "1", "2", "L1 "},
        {"", "5", ""},
    };
    for (const auto& c : casos) {
        // The copy is needed because the call may change its first argument; the line after checks
        // that no 0xFF is left in it.
        QString numeros = c.numeros;
        EXPECT_EQ(impresion::Cuenta_Series_Lotes(numeros, c.cantidades), c.esperado) << c.numeros.toStdString();
        EXPECT_FALSE(numeros.contains(QChar(0xFF)));
    }
}

}  // namespace
