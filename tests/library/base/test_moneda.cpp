#include "library/base/Moneda.h"
#include "library/base/NumeroDecimal.h"
#include "library/base/Regional.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>
#include <vector>

using namespace lumbra;

namespace {

Moneda M(long long diezmilesimos) { return Moneda::DesdeDiezmilesimos(diezmilesimos); }

struct CasoRedondeo {
    long long valor;  // ten-thousandths
    int decimales;
    long long esperado;
};

TEST(Moneda, RedondeaAlParEnLaMitad) {
    const CasoRedondeo casos[] = {
        {25000, 0, 20000},                                            // 2.5 -> 2
        {35000, 0, 40000},                                            // 3.5 -> 4
        {-25000, 0, -20000},                                          // -2.5 -> -2
        {-35000, 0, -40000},                                          // -3.5 -> -4
        {25001, 0, 30000},                                            // above the half goes up
        {24999, 0, 20000},   {11250, 2, 11200},                       // 1.125 -> 1.12
        {11350, 2, 11400},                                            // 1.135 -> 1.14
        {11251, 2, 11300},   {-11250, 2, -11200}, {12345, 3, 12340},  // 1.2345 -> 1.234
        {12355, 3, 12360},                                            // 1.2355 -> 1.236
        {12345, 4, 12345},   {99995, 3, 100000},                      // carry into the whole part
        {5000, 0, 0},                                                 // 0.5 -> 0
        {15000, 0, 20000},                                            // 1.5 -> 2
    };
    for (const auto& c : casos) {
        EXPECT_EQ(M(c.valor).Redondear(c.decimales).Diezmilesimos(), c.esperado)
            << c.valor << " a " << c.decimales << " decimales";
    }
}

TEST(Moneda, RedondearFueraDelRangoDesborda) {
    const long long maximo = std::numeric_limits<long long>::max();
    EXPECT_THROW(M(maximo).Redondear(0), std::overflow_error);
    EXPECT_THROW(M(-maximo).Redondear(3), std::overflow_error);       // -...477,581
    EXPECT_EQ(M(-maximo).Redondear(2).Diezmilesimos(), -maximo + 7);  // -...477,5807 -> -...477,58
    EXPECT_EQ(M(maximo - 9000).Redondear(0).Diezmilesimos(), maximo - 5807);
}

TEST(Moneda, EnteroRedondeaAlPar) {
    const std::pair<long long, long long> casos[] = {
        {25000, 2}, {35000, 4}, {45000, 4}, {-25000, -2}, {-5000, 0}, {5001, 1}, {-15000, -2}, {123456789, 12346},
    };
    for (const auto& [v, e] : casos) EXPECT_EQ(M(v).Entero(), e) << v;
    EXPECT_EQ(M(-19999).ParteEntera(), -1);
}

TEST(Moneda, DesdeDoubleUsaElTextoDecimalMasCorto) {
    // 0.1 + 0.2 is 0.30000000000000004 in binary: four decimals give 0.3
    EXPECT_EQ(Moneda::DesdeDouble(0.1 + 0.2), M(3000));
    // the binary value of 1.00005 is slightly below the half; its decimal
    // text is the half, which goes to the even digit
    EXPECT_EQ(Moneda::DesdeDouble(1.00005), M(10000));
    EXPECT_EQ(Moneda::DesdeDouble(1.00015), M(10002));
    EXPECT_EQ(Moneda::DesdeDouble(-2.71828), M(-27183));
    EXPECT_EQ(Moneda::DesdeDouble(922337203685477.0), M(9223372036854770000LL));
    EXPECT_THROW(Moneda::DesdeDouble(1e20), std::overflow_error);
    EXPECT_THROW(Moneda::DesdeDouble(std::numeric_limits<double>::quiet_NaN()), std::overflow_error);
}

// The amount of a double through its shortest decimal text, step by step.
Moneda PorTextoDecimal(double d) {
    std::int64_t n = 0;
    if (!detalle::AEntero(detalle::Escalar(detalle::DesdeDouble(d), 4, detalle::Redondeo::MitadPar), n))
        throw std::overflow_error("Desbordamiento");
    return Moneda::DesdeDiezmilesimos(n);
}

// Doubles of every kind an amount field holds: amounts of four decimals or
// fewer, sums and products with binary noise, halves, values near and past
// the size where doubles grow coarser than a ten-thousandth.
std::vector<double> DoublesDePrueba() {
    std::vector<double> v{0.0,
                          -0.0,
                          0.1 + 0.2,
                          1.00005,
                          1.00015,
                          -2.71828,
                          0.00005,
                          0.00015,
                          0.00025,
                          -0.00005,
                          123456.78905,
                          99999.99995,
                          1e-9,
                          -1e-9,
                          1e11,
                          274877906943.9999,
                          274877906944.0001,
                          3e11,
                          1e14,
                          100000000000000.015625,
                          922337203685477.0,
                          -922337203685477.0};
    std::mt19937_64 azar(20260101);
    std::uniform_int_distribution<long long> cifras(-10000000000000LL, 10000000000000LL);
    std::uniform_real_distribution<double> real(-1e9, 1e9);
    for (int i = 0; i < 200000; ++i) {
        const long long n = cifras(azar) >> (i % 40);
        v.push_back(double(n) / 10000.0);                               // an amount as its nearest double
        v.push_back(double(n) / 10000.0 * 3.0);                         // a product
        v.push_back(double(n) / 10000.0 + 0.1);                         // a sum
        v.push_back(double(n % 1000) + double(i % 2) * 0.5 + 0.00005);  // halves
        v.push_back(real(azar));
        v.push_back(std::ldexp(real(azar), -(i % 60)));
    }
    return v;
}

TEST(Moneda, DesdeDoubleIgualAlTextoDecimal) {
    for (double d : DoublesDePrueba()) ASSERT_EQ(Moneda::DesdeDouble(d), PorTextoDecimal(d)) << std::hexfloat << d;
}

// Amounts written as the standard text always was: whole part, then up to four
// decimals without trailing zeros.
QString TextoComoAntes(std::int64_t v, QChar separador) {
    const bool negativo = v < 0;
    const std::uint64_t m = negativo ? std::uint64_t(0) - std::uint64_t(v) : std::uint64_t(v);
    QString texto = QString::number(m / 10000);
    const std::uint64_t frac = m % 10000;
    if (frac != 0) {
        QString f = QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0'))) f.chop(1);
        texto += separador + f;
    }
    return negativo ? QLatin1Char('-') + texto : texto;
}

std::vector<std::int64_t> DiezmilesimosDePrueba() {
    std::vector<std::int64_t> v{0,
                                1,
                                -1,
                                9,
                                10,
                                -10,
                                9999,
                                10000,
                                -10000,
                                12345678,
                                5000,
                                50,
                                123450,
                                -123400,
                                4999999,
                                99995000,
                                10000000000,
                                std::numeric_limits<std::int64_t>::max(),
                                std::numeric_limits<std::int64_t>::min(),
                                std::numeric_limits<std::int64_t>::min() + 1};
    std::mt19937_64 azar(7);
    for (int i = 0; i < 100000; ++i) v.push_back(std::int64_t(azar()) >> (i % 63));
    return v;
}

TEST(Moneda, TextoIgualAlDeSiempre) {
    for (QChar separador : {QLatin1Char(','), QLatin1Char('.')}) {
        RestablecerRegional();
        Regional().SeparadorDecimal = separador;
        for (std::int64_t n : DiezmilesimosDePrueba()) {
            ASSERT_EQ(M(n).Texto(), TextoComoAntes(n, separador)) << n;
            ASSERT_EQ(M(n).TextoSQL(), TextoComoAntes(n, QLatin1Char('.'))) << n;
        }
    }
    RestablecerRegional();
}

// TextoDecimales is the number format "0." followed by n zeros.
TEST(Moneda, TextoDecimalesIgualAlFormato) {
    for (QChar separador : {QLatin1Char(','), QLatin1Char('.')}) {
        RestablecerRegional();
        Regional().SeparadorDecimal = separador;
        Regional().SeparadorMiles = separador == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
        for (int decimales : {0, 1, 2, 3, 4, 5, 8, 30}) {
            QString patron = QStringLiteral("############0.") + QString(decimales, QLatin1Char('0'));
            for (std::int64_t n : DiezmilesimosDePrueba()) {
                QString formato = FormatearNumero(M(n), patron);
                if (decimales == 0) formato.chop(1);  // the format ends in its separator
                ASSERT_EQ(M(n).TextoDecimales(decimales), formato) << n << " " << decimales;
            }
        }
    }
    RestablecerRegional();
    EXPECT_EQ(M(-49).TextoDecimales(2), "0,00");  // rounds to zero: no sign
    EXPECT_EQ(M(-50).TextoDecimales(2), "-0,01");
    EXPECT_EQ(M(25000).TextoDecimales(0), "3");
}

TEST(Moneda, AritmeticaExacta) {
    // 12.5 x 2 = 25 and 1.25 x 3 = 3.75, as the sales item net amounts need
    EXPECT_EQ(Moneda::DesdeDouble(12.5) * Moneda(2), Moneda(25));
    EXPECT_EQ(Moneda::DesdeDouble(1.25) * Moneda(3), M(37500));
    // a product with more than four decimals rounds half to even:
    // 0.0005 x 0.5 = 0.00025 -> 0.0002; 0.0015 x 0.5 = 0.00075 -> 0.0008
    EXPECT_EQ(M(5) * M(5000), M(2));
    EXPECT_EQ(M(15) * M(5000), M(8));
    EXPECT_EQ(Moneda(10) / Moneda(3), M(33333));
    EXPECT_EQ(Moneda(2) / Moneda(3), M(6667));
    EXPECT_THROW(Moneda(1) / Moneda(0), std::domain_error);
    // adding a tenth ten times is exactly one (not so with doubles)
    Moneda s;
    for (int i = 0; i < 10; ++i) s += M(1000);
    EXPECT_EQ(s, Moneda(1));
    EXPECT_LT(Moneda(-1), Moneda());
    EXPECT_EQ(-Moneda(3), Moneda(-3));
    // products far beyond 64 bits in the middle still come out right
    EXPECT_EQ(Moneda(300000000) * Moneda(3), Moneda(900000000));
    EXPECT_THROW(Moneda(900000000000LL) * Moneda(900000000000LL), std::overflow_error);
}

// Sums and differences are checked as products are: one beyond the range
// is the overflow, never a total wrapped round to the other sign (two
// amounts of 900.000.000.000.000 add to no amount at all).
TEST(Moneda, SumaYRestaFueraDelRangoDesbordan) {
    const long long maximo = std::numeric_limits<long long>::max();
    const long long minimo = std::numeric_limits<long long>::min();
    const Moneda grande(900000000000000LL);
    EXPECT_THROW(grande + grande, std::overflow_error);
    EXPECT_THROW(-grande - grande, std::overflow_error);
    EXPECT_THROW(grande - -grande, std::overflow_error);
    Moneda total = grande;
    EXPECT_THROW(total += grande, std::overflow_error);
    EXPECT_EQ(total, grande);  // an overflowed sum leaves the total as it was
    EXPECT_THROW(total -= -grande, std::overflow_error);
    EXPECT_EQ(total, grande);
    EXPECT_THROW(-M(minimo), std::overflow_error);
    // the edges of the range are still amounts
    EXPECT_EQ((M(maximo - 1) + M(1)).Diezmilesimos(), maximo);
    EXPECT_EQ((M(minimo + 1) - M(1)).Diezmilesimos(), minimo);
    EXPECT_EQ((-M(maximo)).Diezmilesimos(), -maximo);
    EXPECT_EQ(grande - grande, Moneda());
}

TEST(Moneda, Texto) {
    RestablecerRegional();
    EXPECT_EQ(Moneda(25).Texto(), "25");
    EXPECT_EQ(M(37500).Texto(), "3,75");
    EXPECT_EQ(M(-5000).Texto(), "-0,5");
    EXPECT_EQ(M(1).Texto(), "0,0001");
    EXPECT_EQ(M(12345678).Texto(), "1234,5678");
    EXPECT_EQ(M(37500).TextoSQL(), "3.75");
    EXPECT_EQ(Moneda::DesdeDiezmilesimos(std::numeric_limits<std::int64_t>::min()).TextoSQL(), "-922337203685477.5808");
    Regional().SeparadorDecimal = QLatin1Char('.');
    EXPECT_EQ(M(37500).Texto(), "3.75");
    RestablecerRegional();
}

}  // namespace
