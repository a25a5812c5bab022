/*
 * Checks the regional text conversions under the default settings. Val and ValorMoneda turn text
 * into numbers and four-decimal amounts, EsNumerico tests text for a number, and ValorEnteroTexto
 * reads integers. FormatearNumero and FormatearFecha apply patterns, LeerFecha reads day-first
 * dates, DiasEntre counts days, and TextoValor and TextoImporte render QVariant values. The
 * defaults seen here are ',' for decimals, '.' for thousands, '/' for dates and dd/mm/yyyy.
 * ConfiguracionInglesa changes Regional() without restoring it, while FormatearFecha calls
 * RestablecerRegional itself.
 */
#include "library/base/Regional.h"
#include "tests/support/BaseProceso.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace lumbra;

namespace {

// Empty: the tests use TEST_F only to run inside prueba::BaseProceso.
class Regionales : public prueba::BaseProceso {};

TEST_F(Regionales, ValComoVisualBasic) {
    // Val reads a leading number and stops at the first character that cannot continue it. "1,5"
    // gives 1 because only '.' is a decimal point, "1.2.3" stops at the second '.', and "1E" drops
    // the unfinished exponent. Spaces, tabs and newlines between digits are skipped, so " 1 2 3"
    // is 123. 'D' serves as an exponent like 'E', and &H and &O read hexadecimal and octal, so
    // &O17 is 8 + 7.
    const std::pair<const char*, double> casos[] = {
        {"0010", 10},        {"12AB", 12},    {"1.5", 1.5},   {"1,5", 1},       {"", 0},
        {"  -3.25x", -3.25}, {" 1 2 3", 123}, {"1e3", 1000},  {"1E", 1},        {"2.5D2", 250},
        {"&H1F", 31},        {"&O17", 8 + 7}, {"abc", 0},     {"-", 0},         {".5", 0.5},
        {"1.2.3", 1.2},      {"+7", 7},       {"\t4\n2", 42}, {"00000012", 12},
    };
    // EXPECT_DOUBLE_EQ allows a few units in the last place, so decimals such as 1.2 compare
    // despite binary rounding.
    for (const auto& [t, e] : casos) EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(t)), e) << t;
}

TEST_F(Regionales, ValorMonedaLeeTextoRegional) {
    // Results are in ten-thousandths, so 12345000 is 1234.5. A minus sign may lead, trail or be
    // written as parentheses. A currency sign and a space before the digits are skipped, and text
    // after the digits is ignored.
    const std::pair<const char*, long long> casos[] = {
        {"", 0},
        {"   ", 0},
        {"abc", 0},
        {"1234,5", 12345000},
        {"1.234,50", 12345000},
        {"1.234.567,891", 12345678910},
        {"1.234", 12340000},     // "." with a group of three: thousands
        {"12.5", 125000},        // "." without a group of three: decimal point
        {"0.250", 2500},         // a group cannot start with 0: decimal point
        {"1234.567", 12345670},  // a first group of four digits: decimal point
        {"-12,5", -125000},
        {"(12,5)", -125000},
        {"12,5-", -125000},
        {"$ 1.000,00", 10000000},
        {"12AB", 120000},
        {"00000012", 120000},
        {" 7 ", 70000},
        {"1,23456", 12346},  // half-even at the fifth decimal: 1.23456 -> 1.2346
        {"1,00005", 10000},  // exact half -> even
        {"1,00015", 10002},
        {"1,5E2", 1500000},
    };
    for (const auto& [t, e] : casos) EXPECT_EQ(ValorMoneda(QString::fromUtf8(t)).Diezmilesimos(), e) << t;
}

// Field values: a null variant is zero, integers and doubles convert directly, and a Moneda inside
// the variant comes back unchanged.
TEST_F(Regionales, ValorMonedaDeValoresDeCampo) {
    EXPECT_EQ(ValorMoneda(QVariant()), Moneda());
    EXPECT_EQ(ValorMoneda(QVariant(42)), Moneda(42));
    EXPECT_EQ(ValorMoneda(QVariant(12.5)).Diezmilesimos(), 125000);
    // a decimal column handed over as machine text keeps its point
    EXPECT_EQ(ValorMoneda(QVariant(QStringLiteral("1.500"))).Diezmilesimos(), 15000);
    // As plain text "1.500" would be thousands, as "1.234" is above; inside a QVariant it is 1.5,
    // while "1.234,5" below still reads regionally.
    EXPECT_EQ(ValorMoneda(QVariant(QStringLiteral("-0.1250"))).Diezmilesimos(), -1250);
    // regional text inside a variant still reads regionally
    EXPECT_EQ(ValorMoneda(QVariant(QStringLiteral("1.234,5"))).Diezmilesimos(), 12345000);
    EXPECT_EQ(ValorMoneda(QVariant::fromValue(Moneda(7))), Moneda(7));
}

// With ',' now the thousands mark, "12,5" reads as 12, because a single digit after it is not a
// group of three.
TEST_F(Regionales, ConfiguracionInglesa) {
    Regional().SeparadorDecimal = QLatin1Char('.');
    Regional().SeparadorMiles = QLatin1Char(',');
    EXPECT_EQ(ValorMoneda(QStringLiteral("1,234.5")).Diezmilesimos(), 12345000);
    EXPECT_EQ(ValorMoneda(QStringLiteral("12,5")).Diezmilesimos(), 120000);  // not a group: stops
    // The pattern's ',' and '.' mean grouping and the decimal point; the output uses the regional
    // characters, here the same ones.
    EXPECT_EQ(FormatearNumero(Moneda(1234), QStringLiteral("###,###,###,###0.00")), "1,234.00");
}

// The whole string must be a number. Surrounding spaces pass, but inner spaces, trailing letters,
// a lone sign or separator, and "1,2,3" fail.
TEST_F(Regionales, EsNumerico) {
    for (const char* si : {"1", "-1", "1,5", "1.5", "1.234,5", " 12 ", "1E3", "(3)", "+4", "0,25"})
        EXPECT_TRUE(EsNumerico(QString::fromUtf8(si))) << si;
    for (const char* no : {"", " ", "abc", "12AB", "1,2,3", "-", ",", "1 2", "1.2.3,4,5"})
        EXPECT_FALSE(EsNumerico(QString::fromUtf8(no))) << no;
}

TEST_F(Regionales, ValorEntero) {
    EXPECT_EQ(ValorEnteroTexto(QStringLiteral("12AB")), 12);
    EXPECT_EQ(ValorEnteroTexto(QStringLiteral("")), 0);
    // Fractions are cut toward zero: 7,9 gives 7 and -7.9 gives -7.
    EXPECT_EQ(ValorEnteroTexto(QStringLiteral("7,9")), 7);
    EXPECT_EQ(ValorEnteroTexto(QStringLiteral("-7.9")), -7);
    // A value beyond the range is clamped to the largest long long.
    EXPECT_EQ(ValorEnteroTexto(QStringLiteral("1e30")), std::numeric_limits<long long>::max());
}

struct CasoFormato {
    double valor;
    const char* patron;
    const char* esperado;
};

// '#' prints a digit only when needed and '0' always does. A trailing '.' keeps the separator
// ("2,"), "#####.00" drops the leading zero (",50"), text such as "$ " is copied, and "0.0#"
// prints the second decimal only when it is nonzero. Halves go away from zero on the decimal text,
// so 2.675 gives 2,68, and a result that rounds to zero loses its minus.
TEST_F(Regionales, FormatearNumeroComoFormat) {
    const CasoFormato casos[] = {
        {1234.5, "###,###,###,###0.00", "1.234,50"},
        {1234.5, "############0.00", "1234,50"},
        {2, "############0.", "2,"},
        {0, "###,###,###,###0.00", "0,00"},
        {1234567.891, "###,###,###,###0.00", "1.234.567,89"},
        {-1234.5, "###,###,###,###0.00", "-1.234,50"},
        {0.5, "#####.00", ",50"},
        {1.5, "#####.00", "1,50"},
        {5, "#####00", "05"},
        {100, "#####00", "100"},
        {3.14159, "0.00", "3,14"},
        {2.675, "0.00", "2,68"},   // half away from zero on the decimal text
        {-0.001, "0.00", "0,00"},  // no "-0,00"
        {12.3, "$ ###0.00", "$ 12,30"},
        {12.3, "0.0#", "12,3"},
        {12.345, "0.0#", "12,35"},
        {1000000, "#,##0", "1.000.000"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FormatearNumero(c.valor, QString::fromUtf8(c.patron)), QString::fromUtf8(c.esperado))
            << c.valor << " " << c.patron;
    // 1.2345 to three decimals gives 1,235 and 2.5 to none gives 3: halves go away from zero,
    // unlike Moneda::Redondear, which goes to the even digit.
    EXPECT_EQ(FormatearNumero(Moneda::DesdeDiezmilesimos(12345), QStringLiteral("0.000")), "1,235");
    EXPECT_EQ(FormatearNumero(Moneda::DesdeDiezmilesimos(25000), QStringLiteral("0")), "3");
}

// mm is the month, but after hh it means minutes; nn is minutes too, and mmmm is the month name in
// Spanish.
TEST_F(Regionales, FormatearFecha) {
    const QDateTime f(QDate(2026, 12, 1), QTime(9, 5, 7));
    const std::pair<const char*, const char*> casos[] = {
        {"dd/mm/yyyy", "01/12/2026"},
        {"dd/mm/yy hh:mm", "01/12/26 09:05"},
        {"dd/mm/yy", "01/12/26"},
        {"hh:mm", "09:05"},
        {"d/m/yyyy", "1/12/2026"},
        {"hh:mm:ss", "09:05:07"},
        {"yyyymmdd", "20261201"},
        {"dd mmmm yyyy", "01 diciembre 2026"},
        {"h:nn", "9:05"},
    };
    for (const auto& [p, e] : casos) EXPECT_EQ(FormatearFecha(f, QString::fromUtf8(p)), QString::fromUtf8(e)) << p;
    // The '/' in the pattern is written as the current SeparadorFecha.
    Regional().SeparadorFecha = QLatin1Char('-');
    EXPECT_EQ(FormatearFecha(f, QStringLiteral("dd/mm/yyyy")), "01-12-2026");
    RestablecerRegional();
    EXPECT_EQ(TextoFechaCorta(QDate(2026, 3, 7)), "07/03/2026");
    // TextoFechaGeneral leaves out a midnight time and writes any other time with seconds.
    EXPECT_EQ(TextoFechaGeneral(QDateTime(QDate(2026, 3, 7), QTime(0, 0))), "07/03/2026");
    EXPECT_EQ(TextoFechaGeneral(QDateTime(QDate(2026, 3, 7), QTime(13, 5))), "07/03/2026 13:05:00");
}

// Day comes before month. The two-digit years shown up to 29 land in the 2000s, while 30 and 99
// land in the 1900s. Leading spaces, single quotes around the text, ISO forms and eight-digit
// yyyymmdd are all read.
TEST_F(Regionales, LeerFechaDiaPrimero) {
    struct Caso {
        const char* texto;
        QDateTime esperado;
    };
    // Read when the test runs, since "5/6" takes the current year.
    const int anio = QDate::currentDate().year();
    const Caso casos[] = {
        {"01/12/2026", QDateTime(QDate(2026, 12, 1), QTime(0, 0))},
        {"1/2/2026", QDateTime(QDate(2026, 2, 1), QTime(0, 0))},
        {"     01/12/2026", QDateTime(QDate(2026, 12, 1), QTime(0, 0))},
        {"1-2-26", QDateTime(QDate(2026, 2, 1), QTime(0, 0))},
        {"1.2.99", QDateTime(QDate(1999, 2, 1), QTime(0, 0))},
        {"31/12/29", QDateTime(QDate(2029, 12, 31), QTime(0, 0))},
        {"31/12/30", QDateTime(QDate(1930, 12, 31), QTime(0, 0))},
        {"5/6", QDateTime(QDate(anio, 6, 5), QTime(0, 0))},
        {"01/12/2026 13:05", QDateTime(QDate(2026, 12, 1), QTime(13, 5))},
        {"01/12/2026 13:05:09", QDateTime(QDate(2026, 12, 1), QTime(13, 5, 9))},
        {"'01/12/2026'", QDateTime(QDate(2026, 12, 1), QTime(0, 0))},
        {"2026-12-01", QDateTime(QDate(2026, 12, 1), QTime(0, 0))},
        {"2026-12-01T08:30:00", QDateTime(QDate(2026, 12, 1), QTime(8, 30))},
        {"20261201", QDateTime(QDate(2026, 12, 1), QTime(0, 0))},
        {"29/02/2024", QDateTime(QDate(2024, 2, 29), QTime(0, 0))},
    };
    for (const auto& c : casos) {
        bool ok = false;
        EXPECT_EQ(LeerFecha(QString::fromUtf8(c.texto), &ok), c.esperado) << c.texto;
        EXPECT_TRUE(ok) << c.texto;
    }
    // Impossible days and months, a non-leap 29 February, trailing text and hour 25 all give an
    // invalid result. ok starts true, which shows that LeerFecha sets it to false, and EsFecha
    // agrees.
    for (const char* no :
         {"30/02/2026", "29/02/2025", "32/01/2026", "01/13/2026", "", "abc", "12", "01/12/2026x", "01/12/2026 25:00"}) {
        bool ok = true;
        EXPECT_FALSE(LeerFecha(QString::fromUtf8(no), &ok).isValid()) << no;
        EXPECT_FALSE(ok) << no;
        EXPECT_FALSE(EsFecha(QString::fromUtf8(no))) << no;
    }
}

// Counts calendar days with a sign: 31 + 28 from the first of January to the first of March,
// negated when the arguments are swapped.
TEST_F(Regionales, DiasEntre) {
    EXPECT_EQ(DiasEntre(QDate(2026, 1, 1), QDate(2026, 3, 1)), 59);
    EXPECT_EQ(DiasEntre(QDate(2026, 3, 1), QDate(2026, 1, 1)), -59);
    // the times of day do not count: 23:59 to 00:01 of the next day is one day
    EXPECT_EQ(DiasEntre(QDateTime(QDate(2026, 1, 1), QTime(23, 59)), QDateTime(QDate(2026, 1, 2), QTime(0, 1))), 1);
    EXPECT_EQ(DiasEntre(QDateTime(QDate(2026, 1, 1), QTime(0, 1)), QDateTime(QDate(2026, 1, 1), QTime(23, 59))), 0);
}

// A double prints its shortest decimal text with the regional separator and no exponent even at
// 1e6. A null string variant gives "", dates use the short format, date-times add the time with
// seconds, and true prints True.
TEST_F(Regionales, TextoValor) {
    EXPECT_EQ(TextoValor(QVariant()), "");
    EXPECT_EQ(TextoValor(QVariant(QMetaType::fromType<QString>())), "");
    EXPECT_EQ(TextoValor(QVariant(12.5)), "12,5");
    EXPECT_EQ(TextoValor(QVariant(0.1 + 0.2)), "0,3");
    EXPECT_EQ(TextoValor(QVariant(1000000.0)), "1000000");
    EXPECT_EQ(TextoValor(QVariant(42)), "42");
    EXPECT_EQ(TextoValor(QVariant(QStringLiteral("  x "))), "  x ");
    EXPECT_EQ(TextoValor(QVariant(QDate(2026, 12, 1))), "01/12/2026");
    EXPECT_EQ(TextoValor(QVariant(QDateTime(QDate(2026, 12, 1), QTime(8, 0)))), "01/12/2026 08:00:00");
    EXPECT_EQ(TextoValor(QVariant(true)), "True");
    EXPECT_EQ(TextoValor(QVariant::fromValue(Moneda::DesdeDiezmilesimos(37500))), "3,75");
}

// An amount column's value as text: a real is the amount of four decimals it
// holds, never in exponent form (a floating-point residue of zero is "0");
// anything else as TextoValor writes it.
TEST_F(Regionales, TextoImporte) {
    // Reals smaller than half a ten-thousandth, such as 1.5e-7 or -2e-9, print as "0" with no
    // sign. Large reals print every digit, even -2.5e20, which lies beyond any Moneda amount.
    // Strings, including one that looks like an exponent, are copied unchanged.
    const struct {
        QVariant valor;
        const char* texto;
    } casos[] = {
        {QVariant(5.551115123125783e-17), "0"},  // 0.1 + 0.2 - 0.3 in a REAL column
        {QVariant(1.5e-7), "0"},
        {QVariant(-2e-9), "0"},
        {QVariant(0.00015), "0,0002"},
        {QVariant(12.5), "12,5"},
        {QVariant(0.1 + 0.2), "0,3"},
        {QVariant(-1234.5678), "-1234,5678"},
        {QVariant(100.0), "100"},
        {QVariant(123456789012.3456), "123456789012,3456"},
        {QVariant(1e15), "1000000000000000"},
        {QVariant(-2.5e20), "-250000000000000000000"},
        {QVariant(0.1f), "0,1"},
        {QVariant(), ""},
        {QVariant(QMetaType::fromType<double>()), ""},
        {QVariant(42), "42"},
        {QVariant(QStringLiteral(" 1,5e-7 ")), " 1,5e-7 "},
        {QVariant::fromValue(Moneda::DesdeDiezmilesimos(37500)), "3,75"},
        {QVariant(QDate(2026, 12, 1)), "01/12/2026"},
    };
    for (const auto& c : casos) {
        // Converting to std::string lets gtest print both texts when they differ, and the trace
        // shows which variant failed.
        SCOPED_TRACE(c.valor.toString().toStdString());
        EXPECT_EQ(TextoImporte(c.valor).toStdString(), c.texto);
    }
}

}  // namespace
