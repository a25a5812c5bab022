#include "library/base/Moneda.h"
#include "library/base/Regional.h"

#include <gtest/gtest.h>

#include <stdexcept>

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
