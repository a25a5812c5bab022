// The WHERE clause built from filter ranges: shapes, messages, quoting and
// the checks of each type code.
#include "frame/RangoFiltro.h"
#include "library/base/Regional.h"
#include "library/datos/clsDatos.h"
#include "tests/support/BaseProceso.h"

#include <gtest/gtest.h>

using namespace lumbra;

namespace {

// One table row: the ranges, the two flags passed straight through, and the expected clause and
// message.
struct Caso {
    const char* nombre;
    QList<RangoFiltro> rangos;
    bool recortar;
    bool duplicar;
    QString where;
    QString mensaje;
};

// Builds a range from the bound texts, field and type code, always with false as the last member.
RangoFiltro R(const QString& desde, const QString& hasta, const QString& campo, qint16 tipo) {
    return RangoFiltro{desde, hasta, campo, tipo, false};
}

class ArmaWhere : public prueba::BaseProcesoCon<Caso> {};

TEST_P(ArmaWhere, ClausulaYMensaje) {
    const Caso& c = GetParam();
    // The clause is seeded with other text. Each row then proves the call overwrites it, even when
    // the expected result is empty.
    QString where = QStringLiteral("sin tocar");
    QString mensaje;
    ArmaWhereRangos(c.rangos, where, mensaje, c.recortar, c.duplicar);
    EXPECT_EQ(where.toStdString(), c.where.toStdString());
    EXPECT_EQ(mensaje.toStdString(), c.mensaje.toStdString());
}

// The rows are grouped by type code as their own comments say: 129 as text, 1000 as integer
// conversion, 7 as dates, the rest as numbers. A blank bound ("  " or "") is left out; a bound
// with text and a leading blank (" 12") is kept as written.
const Caso kCasos[] = {
    {"SinCotas", {R("", "  ", "Cuenta", 129), R(" ", "", "Fecha", 7)}, false, false, "", ""},
    {"EjemploDosRangosTexto",
     {R("01/12/2026", "31/12/2026", "Fecha", 129), R("1100", "", "Cuenta", 129)},
     false,
     false,
     " Where Fecha >= '01/12/2026'  AND Fecha <= '31/12/2026'  AND Cuenta >= '1100' ",
     ""},
    {"TextoDesdeMayorSinMayusculas",
     {R("B", "a", "Cuenta", 129)},
     false,
     false,
     "",
     "Desde Mayor que Hasta, Campo : Cuenta"},
    {"TextoEnOrden", {R("a", "B", "Cuenta", 129)}, false, false, " Where Cuenta >= 'a'  AND Cuenta <= 'B' ", ""},
    {"TextoIguales", {R("x", "x", "C", 129)}, false, false, " Where C >= 'x'  AND C <= 'x' ", ""},
    {"SoloHasta", {R("", "Z", "C", 129)}, false, false, " Where C <= 'Z' ", ""},
    {"BlancoInicialDentro", {R(" 12", "", "C", 129)}, false, false, " Where C >= ' 12' ", ""},
    {"DuplicarComillas", {R("a", "", "C", 129)}, false, true, " Where C >= ''a'' ", ""},
    {"RecortarCampo", {R("a", "", "C", 129)}, true, false, " Where lTrim(RTrim(C)) >= 'a' ", ""},
    {"ApostrofeDoblado", {R("O'Brien", "", "C", 129)}, false, false, " Where C >= 'O''Brien' ", ""},
    {"ApostrofeDentroDeArgumento", {R("O'Brien", "", "C", 129)}, false, true, " Where C >= ''O''''Brien'' ", ""},
    {"IntentoDeInyeccion", {R("x' OR '1'='1", "", "C", 129)}, false, false, " Where C >= 'x'' OR ''1''=''1' ", ""},
    // Integer conversion of a text column: bounds compare as integers.
    {"ConvertirEnteroNueveADiez",
     {R("9", "10", "Nro", 1000)},
     false,
     false,
     " Where Convert(int,Nro) >= 9  AND Convert(int,Nro) <= 10 ",
     ""},
    {"ConvertirEnteroDesdeMayor", {R("10", "9", "Nro", 1000)}, false, false, "", "Desde Mayor que Hasta, Campo : Nro"},
    {"ConvertirEnteroNoRecorta", {R("9", "", "Nro", 1000)}, true, true, " Where Convert(int,Nro) >= 9 ", ""},
    // Dates: written as the library's literal of the date read.
    {"FechasEnOrden",
     {R("01/12/2026", "31/12/2026", "F", 7)},
     false,
     false,
     " Where F >= '01/12/2026'  AND F <= '31/12/2026' ",
     ""},
    {"FechasIguales",
     {R("01/12/2026", "01/12/2026", "F", 7)},
     false,
     false,
     " Where F >= '01/12/2026'  AND F <= '01/12/2026' ",
     ""},
    {"FechaDesdeMayor",
     {R("02/12/2026", "01/12/2026", "F", 7)},
     false,
     false,
     "",
     "Fecha Desde Mayor que Hasta , Campo : F"},
    {"FechaDesdeIncorrecta",
     {R("31/02/2026", "01/12/2026", "F", 7)},
     false,
     false,
     "",
     "Fecha Desde Incorrecta , Campo : F"},
    {"FechaHastaIncorrectaConDesde",
     {R("01/12/2026", "x", "F", 7)},
     false,
     false,
     "",
     "Fecha Hasta Incorrecta , Campo : F"},
    {"SoloHastaNoEsFecha", {R("", "30/02/2026", "F", 7)}, false, false, "", "Fecha Hasta Incorrecta , Campo : F"},
    {"SoloDesdeFechaConHora",
     {R("01/12/2026 13:05", "", "F", 7)},
     false,
     false,
     " Where F >= '01/12/2026 13:05:00' ",
     ""},
    {"FechaDentroDeArgumento", {R("01/12/2026", "", "F", 7)}, false, true, " Where F >= ''01/12/2026'' ", ""},
    {"FechaNoRecorta", {R("", "31/12/2026", "F", 7)}, true, false, " Where F <= '31/12/2026' ", ""},
    // Numbers: compared by value, written with "." whatever the settings.
    {"EnterosPorValor", {R("3", "12", "N", 2)}, false, false, " Where N >= 3  AND N <= 12 ", ""},
    {"EnterosDesdeMayor", {R("12", "3", "N", 20)}, false, false, "", "Desde Mayor que Hasta, Campo : N"},
    {"DobleConComaRegional", {R("1,5", "2,25", "N", 5)}, false, false, " Where N >= 1.5  AND N <= 2.25 ", ""},
    {"MonedaDesdeMayor", {R("10,5", "9,75", "Importe", 6)}, false, false, "", "Desde Mayor que Hasta, Campo : Importe"},
    {"SimpleComoSeEscribe", {R("7", "", "N", 4)}, false, false, " Where N >= 7 ", ""},
    {"NumeroConBlancoTalComoEsta", {R(" 12", "", "N", 20)}, true, true, " Where N >=  12 ", ""},
    {"NumeroNegativo", {R("-5", "0", "N", 2)}, false, false, " Where N >= -5  AND N <= 0 ", ""},
    // A failure at the third range keeps the first two, without the head.
    {"FallaEnElTercero",
     {R("a", "b", "A", 129), R("1", "", "B", 129), R("z", "y", "C", 129), R("q", "", "D", 129)},
     false,
     false,
     "A >= 'a'  AND A <= 'b'  AND B >= '1' ",
     "Desde Mayor que Hasta, Campo : C"},
};

// Each row is named by its nombre field, so a failure reports the case by name.
INSTANTIATE_TEST_SUITE_P(Casos, ArmaWhere, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nombre); });

// Returns the number of the ErrorLibreria the builder throws, or 0 when it throws none.
long NumeroDeError(const QList<RangoFiltro>& rangos) {
    QString where, mensaje;
    try {
        ArmaWhereRangos(rangos, where, mensaje, false, false);
    } catch (const ErrorLibreria& e) { return e.Numero; }
    return 0;
}

TEST(ArmaWhereErrores, NumerosQueNoLeenElevanElErrorDeConversion) {
    RestablecerRegional();
    // Text that does not read as a number raises 13, even as a lone bound. Any injected text
    // therefore stops before it reaches the clause.
    EXPECT_EQ(NumeroDeError({R("abc", "1", "N", 20)}), 13);
    // A single bound is read too: nothing but a number reaches the text.
    EXPECT_EQ(NumeroDeError({R("1; DROP TABLE X", "", "N", 5)}), 13);
    EXPECT_EQ(NumeroDeError({R("", "0 OR 1=1", "N", 2)}), 13);
    EXPECT_EQ(NumeroDeError({R("1 OR 1=1", "", "Nro", 1000)}), 13);
    // 16-bit range.
    EXPECT_EQ(NumeroDeError({R("1", "40000", "N", 2)}), 6);
    EXPECT_EQ(NumeroDeError({R("1", "3000000000", "N", 20)}), 6);
    EXPECT_EQ(NumeroDeError({R("1", "40000", "N", 20)}), 0);
    // Beyond any amount: the overflow error too, never another exception.
    EXPECT_EQ(NumeroDeError({R("9999999999999999999999", "", "N", 6)}), 6);
    EXPECT_EQ(NumeroDeError({R("", "-1000000000000000000000", "N", 5)}), 6);
}

// An empty list raises 9 instead of returning an empty clause.
TEST(ArmaWhereErrores, ListaVaciaEsErrorDeSubindice) { EXPECT_EQ(NumeroDeError({}), 9); }

TEST(ArmaWhereErrores, PuntoDecimalConAjustesRegionalesConPunto) {
    RestablecerRegional();
    Regional().SeparadorDecimal = QLatin1Char('.');
    Regional().SeparadorMiles = QLatin1Char(',');
    QString where, mensaje;
    ArmaWhereRangos({R("1.5", "2", "N", 5)}, where, mensaje, false, false);
    // The settings are restored before the check, so a failing expectation cannot leave "." as the
    // separator for later tests.
    RestablecerRegional();
    EXPECT_EQ(where.toStdString(), " Where N >= 1.5  AND N <= 2 ");
}

}  // namespace
