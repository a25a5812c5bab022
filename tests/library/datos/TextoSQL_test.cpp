// Values written into SQL text: the apostrophe barrier and numbers, checked
// as text and as what each engine reads back.
#include "library/datos/TextoSQL.h"
#include "library/datos/clsDatos.h"
#include "tests/library/datos/ayuda.h"
#include "tests/support/BaseProceso.h"
#include "tests/support/soporte.h"

#include <gtest/gtest.h>

#include <limits>

using namespace lumbra;

namespace {

struct CasoTexto {
    const char* valor;
    const char* apostrofes;
};

const CasoTexto kTextos[] = {
    {"", ""},
    {"ANA", "ANA"},
    {"O'Brien", "O''Brien"},
    {"''", "''''"},
    {"x' OR '1'='1", "x'' OR ''1''=''1"},
    {"a'; DROP TABLE T; --", "a''; DROP TABLE T; --"},
    {" D'Angelo ", " D''Angelo "},
};

TEST(TextoSQL, ApostrofesDobladosYLiteralCerrado) {
    for (const CasoTexto& c : kTextos) {
        const QString v = QString::fromUtf8(c.valor);
        EXPECT_EQ(Apostrofes(v), QString::fromUtf8(c.apostrofes)) << c.valor;
        EXPECT_EQ(LiteralSQL(v), QLatin1Char('\'') + QString::fromUtf8(c.apostrofes) + QLatin1Char('\'')) << c.valor;
    }
}

TEST(TextoSQL, NumeroSinExponenteNiCerosDeMas) {
    struct Caso {
        double valor;
        const char* texto;
    };
    const Caso casos[] = {
        {0, "0"},
        {-0.0, "0"},
        {12, "12"},
        {-12.5, "-12.5"},
        {0.1, "0.1"},
        {1e20, "100000000000000000000"},
        {1.25e-7, "0.000000125"},
        {123.2500, "123.25"},
        {123.45, "123.45"},
        {0.1 + 0.2, "0.3"},
        {-1234567.8901, "-1234567.8901"},
        {4503599627370497.0, "4503599627370500"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
        {std::numeric_limits<double>::infinity(), "0"},
    };
    for (const Caso& c : casos) EXPECT_EQ(NumeroSQL(c.valor), QString::fromLatin1(c.texto)) << c.valor;
}

// What the engine reads back from the literal is the value itself: no value
// ends the literal early or adds a statement.
class TextoSQLMotor : public prueba::BaseProcesoCon<Motor> {
protected:
    void SetUp() override { prueba::ConectarBaseVacia(datos, GetParam()); }
    clsDatos datos;
};

TEST_P(TextoSQLMotor, ElMotorLeeElMismoValor) {
    for (const CasoTexto& c : kTextos) {
        if (!*c.valor) continue;  // an empty text is Null on some engines
        const QString v = QString::fromUtf8(c.valor);
        RecordsetPtr rs = datos.AbrirRecordset(QStringLiteral("SELECT ") + LiteralSQL(v) + QStringLiteral(" AS V"));
        ASSERT_TRUE(rs && !rs->Eof()) << c.valor;
        EXPECT_EQ(rs->Fields("V").Value().toString(), v) << c.valor;
    }
}

INSTANTIATE_TEST_SUITE_P(Motores, TextoSQLMotor, ::testing::ValuesIn(prueba::Motores()),
                         prueba::NombreParametroMotor());

}  // namespace
