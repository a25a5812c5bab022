// Formatters and small utilities of the frame, as tables of cases.
#include "frame/Configuracion.h"
#include "frame/Formato.h"
#include "frame/Utilidades.h"
#include "library/base/Regional.h"
#include "library/base/clsUtilidades.h"
#include "library/datos/clsDatos.h"
#include "tests/support/BaseProceso.h"
#include "tests/support/soporte.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <stdexcept>

#include <gtest/gtest.h>

using namespace lumbra;

namespace {

// One row of the FmtMoneda table: the amount text, the decimals argument, the grouping flag, the
// CantidadDecimales setting in force and the expected text.
struct CasoMoneda {
    const char* importe;
    int decimales;
    bool miles;
    const char* configurados;  // CantidadDecimales
    const char* esperado;
};

// The regional defaults and the configuration come back with each case.
class FmtMonedaCasos : public prueba::BaseProcesoCon<CasoMoneda> {};

TEST_P(FmtMonedaCasos, Texto) {
    const CasoMoneda& c = GetParam();
    ConfiguracionGlobal.CantidadDecimales = QString::fromUtf8(c.configurados);
    EXPECT_EQ(FmtMoneda(QString::fromUtf8(c.importe), c.decimales, c.miles).toStdString(), c.esperado)
        << c.importe << " " << c.decimales;
}

// For decimales, a positive n gives n places; 0 gives the locale's currency digits; -1 gives the
// configured CantidadDecimales, or the locale's when it reads 0; -2 gives no places; -3 returns
// the text unchanged. Ties round half to even, so 2,5 gives 2 and 1,125 gives 1,12, and an empty
// amount reads as 0.
const CasoMoneda kMoneda[] = {
    {"1234,5", 2, true, "", "1.234,50"},
    {"1234,5", 2, false, "", "1234,50"},
    {"2,5", -2, false, "", "2"},
    {"3,5", -2, false, "", "4"},
    {"2,5", -2, true, "", "2"},
    {"no es numero", -3, false, "", "no es numero"},
    {" 12,345 ", -3, true, "", " 12,345 "},
    {"1,5", 0, false, "", "1,50"},     // locale's two currency decimals
    {"1,5", -1, false, "3", "1,500"},  // configured
    {"1,5", -1, false, " ", "1,50"},   // configured blank reads 0: the locale's
    {"1,5", -1, false, "0", "1,50"},
    {"1,5", -1, false, "2 decimales", "1,50"},
    {"1,125", 2, false, "", "1,12"},  // half to even
    {"1,135", 2, false, "", "1,14"},
    {"-1234,567", 2, true, "", "-1.234,57"},
    {"1234567,891", 1, true, "", "1.234.567,9"},
    {"0", 2, false, "", "0,00"},
    {"", 2, false, "", "0,00"},
    {"7", 4, false, "", "7,0000"},
};

INSTANTIATE_TEST_SUITE_P(Casos, FmtMonedaCasos, ::testing::ValuesIn(kMoneda));

// Without grouping, the amount is written straight from its value: the same
// text the number format "0." with its zeros gives, for any text read.
TEST(FmtMoneda, SinMilesIgualAlFormato) {
    // Ties at several places, negatives, malformed text, grouped text, an exponent and values near
    // the top of the range.
    const char* importes[] = {"0",
                              "",
                              "1234,5",
                              "-1234,567",
                              "0,005",
                              "0,015",
                              "-0,005",
                              "-0,004",
                              "2,5",
                              "3,5",
                              "-2,5",
                              "99,995",
                              "abc",
                              " 12,3 ",
                              "1.234,56",
                              "1e3",
                              "12abc",
                              "-",
                              "0,00005",
                              "7",
                              "-7",
                              "123456789012,3456",
                              "-922337203685477,5807",
                              "1234.5"};
    // Both conventions: a decimal comma with point grouping, and the reverse.
    for (QChar separador : {QLatin1Char(','), QLatin1Char('.')}) {
        RestablecerRegional();
        Regional().SeparadorDecimal = separador;
        Regional().SeparadorMiles = separador == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
        for (const char* t : importes) {
            for (int decimales : {-2, 0, 1, 2, 3, 4, 6}) {
                const QString importe = QString::fromUtf8(t);
                // The places FmtMoneda should use: 0 means the locale's currency digits, -2 means
                // none, and any other value means itself, so decimales 3 gives n 3.
                int n = decimales == 0 ? Regional().DigitosMoneda : (decimales == -2 ? 0 : decimales);
                Moneda valor = ValorMoneda(importe);
                // Only fewer than four places need rounding first; at four or six, the value read
                // is formatted as it is.
                if (n < 4) {
                    try {
                        valor = valor.Redondear(n);
                    } catch (const std::overflow_error&) {
                        // Past the range once rounded: the text overflows too.
                        EXPECT_THROW(FmtMoneda(importe, decimales, false), std::overflow_error)
                            << t << " " << decimales;
                        continue;
                    }
                }
                QString esperado =
                    FormatearNumero(valor, QStringLiteral("############0.") + QString(n, QLatin1Char('0')));
                // With no zeros, the last character is the pattern's bare decimal point, which
                // FmtMoneda does not write: "2." becomes "2".
                if (n == 0) esperado.chop(1);
                EXPECT_EQ(FmtMoneda(importe, decimales, false), esperado) << t << " " << decimales;
            }
        }
    }
    // Back to defaults for the tests that follow.
    RestablecerRegional();
}

// -5 has no meaning for decimales and raises ErrorLibreria.
TEST(FmtMoneda, OtroNegativoEsError) { EXPECT_THROW(FmtMoneda(QStringLiteral("1"), -5, false), ErrorLibreria); }

TEST(FmtMoneda, SeparadoresDeLaConfiguracionRegional) {
    RestablecerRegional();
    Regional().SeparadorDecimal = QLatin1Char('.');
    Regional().SeparadorMiles = QLatin1Char(',');
    Regional().DigitosMoneda = 3;
    // "1234.5" is read with the point as decimal separator, and decimales 0 takes DigitosMoneda 3.
    const QString a = FmtMoneda(QStringLiteral("1234.5"), 2, true);
    const QString b = FmtMoneda(QStringLiteral("1234.5"), 0, false);
    RestablecerRegional();
    EXPECT_EQ(a.toStdString(), "1,234.50");
    EXPECT_EQ(b.toStdString(), "1234.500");
}

TEST(FmtHoras, SinConexionUsaDosPuntos) {
    // Without a connection the configured separator reads "": ":" is used.
    if (Datos().Conectado()) Datos().Desconectar();
    // Starting at -1 shows FmtHoras writing hours and minutes into h and r.
    qint32 h = -1, r = -1;
    EXPECT_EQ(FmtHoras(90, h, r, false).toStdString(), "01:30");
    EXPECT_EQ(h, 1);
    EXPECT_EQ(r, 30);
    // Hours are not limited to two digits: 6000 minutes is 100:00.
    EXPECT_EQ(FmtHoras(6000, h, r, false).toStdString(), "100:00");
    EXPECT_EQ(FmtHoras(5, h, r, true).toStdString(), "00:05");
    // Fractional minutes round half to even: 90.5 goes to 90 and 91.5 to 92.
    EXPECT_EQ(FmtHoras(90.5, h, r, true).toStdString(), "01:30");  // halves to even
    EXPECT_EQ(FmtHoras(91.5, h, r, true).toStdString(), "01:32");
    // A null value counts as zero and text is converted; text that is no number raises
    // ErrorLibreria.
    EXPECT_EQ(FmtHoras(QVariant(), h, r, true).toStdString(), "00:00");
    EXPECT_EQ(FmtHoras(QStringLiteral("90"), h, r, true).toStdString(), "01:30");
    EXPECT_THROW(FmtHoras(QStringLiteral("noventa"), h, r, true), ErrorLibreria);
}

struct CasoLogico {
    const char* texto;
    bool porDefecto;
    bool esperado;
};

TEST(ValorLogico, Palabras) {
    // Yes words in any case give true and no words give false; anything else, including the empty
    // string, a leading blank or an accented SÍ, gives the default.
    const CasoLogico casos[] = {
        {"si", false, true},   {"S", false, true},     {"1", false, true},        {"verdadero", false, true},
        {"TRUE", false, true}, {" SI", false, false},  {"S\u00cd", false, false}, {"quizas", false, false},
        {"", false, false},    {"quizas", true, true}, {"no", true, false},       {"N", true, false},
        {"0", true, false},    {"falso", true, false}, {"False", true, false},    {" NO", true, true},
        {"", true, true},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ValorLogico(QString::fromUtf8(c.texto), c.porDefecto), c.esperado)
            << "'" << c.texto << "' " << c.porDefecto;
}

TEST(Patrones, FechaYHora) {
    RestablecerRegional();
    // The date uses dd, mm and yy and the time hh:mm; mm is the month in the date and the minutes
    // after hh, as 04/03/26 09:07 shows.
    EXPECT_EQ(FormatoFechaHora().toStdString(), "dd/mm/yy hh:mm");
    EXPECT_EQ(FormatoFecha().toStdString(), "dd/mm/yy");
    EXPECT_EQ(FormatoHora().toStdString(), "hh:mm");
    const QDateTime m(QDate(2026, 3, 4), QTime(9, 7, 31));
    EXPECT_EQ(FormatearFechaHora(m, FormatoFechaHora()).toStdString(), "04/03/26 09:07");
    EXPECT_EQ(FormatearFechaHora(m, FormatoHora()).toStdString(), "09:07");
}

// A row of the ExtraerElemento table: the text, a position counted from 1 and the expected piece.
struct CasoElemento {
    const char* texto;
    int posicion;
    const char* esperado;
};

TEST(ExtraerElemento, Casos) {
    // Each piece is trimmed, and position 0, a position past the last piece and an empty piece all
    // give "".
    const CasoElemento casos[] = {
        {"a, b ,c", 1, "a"}, {"a, b ,c", 2, "b"}, {"a, b ,c", 3, "c"}, {"a, b ,c", 4, ""},
        {"a,b,", 2, "b"},    {"a,b,", 3, ""},     {"a,b", 0, ""},      {"  solo  ", 1, "solo"},
        {"", 1, ""},         {",x", 1, ""},       {",x", 2, "x"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ExtraerElemento(QString::fromUtf8(c.texto), c.posicion, QStringLiteral(",")).toStdString(),
                  c.esperado)
            << c.texto << " #" << c.posicion;
    // The separator is found ignoring letter case.
    EXPECT_EQ(ExtraerElemento(QStringLiteral("unoXdosxtres"), 3, QStringLiteral("x")).toStdString(), "tres");
}

TEST(Apostrofes, Contiene) {
    EXPECT_TRUE(ContieneApostrofe(QStringLiteral("O'Brien")));
    EXPECT_FALSE(ContieneApostrofe(QStringLiteral("Obrien")));
}

TEST(Archivos, ExisteArchivoYRuta) {
    // The file name holds a blank; ExisteArchivo is true only for the file, not for the folder, a
    // missing name or an empty path.
    const QString carpeta = prueba::CarpetaTemporalPrueba();
    const QString archivo = carpeta + QStringLiteral("/con blanco.txt");
    {
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    EXPECT_TRUE(ExisteArchivo(archivo));
    EXPECT_FALSE(ExisteArchivo(carpeta));  // a folder
    EXPECT_FALSE(ExisteArchivo(carpeta + QStringLiteral("/no.txt")));
    EXPECT_FALSE(ExisteArchivo(QString()));
    // ExisteRutaArchivo takes the path wrapped in double quotes.
    EXPECT_TRUE(ExisteRutaArchivo(QLatin1Char('"') + archivo + QLatin1Char('"')));
    EXPECT_FALSE(ExisteRutaArchivo(QStringLiteral("\"") + carpeta + QStringLiteral("/no.txt\"")));
}

TEST(RutaCompleta, Casos) {
    // The expected relative results start from the program folder followed by a separator.
    const QString programa = Utilidades().ConBarra(QCoreApplication::applicationDirPath());
    // A relative name with no extension is taken as a folder and gets a trailing slash, while one
    // with an extension stays a file.
    EXPECT_EQ(RutaCompleta(QStringLiteral("Reportes")).toStdString(), (programa + "Reportes/").toStdString());
    EXPECT_EQ(RutaCompleta(QStringLiteral("x.rpt")).toStdString(), (programa + "x.rpt").toStdString());
    // Absolute paths, Windows or Unix, are kept, and an absolute folder still gets its slash.
    EXPECT_EQ(RutaCompleta(QStringLiteral("C:\\Datos\\x.rpt")).toStdString(), "C:\\Datos\\x.rpt");
    EXPECT_EQ(RutaCompleta(QStringLiteral("/datos/x.rpt")).toStdString(), "/datos/x.rpt");
    EXPECT_EQ(RutaCompleta(QStringLiteral("/datos/informes")).toStdString(), "/datos/informes/");
    // A name that only starts with a dot is taken as a folder.
    EXPECT_EQ(RutaCompleta(QStringLiteral(".oculta")).toStdString(), (programa + ".oculta/").toStdString());
    // "ab" gives an empty path.
    EXPECT_EQ(RutaCompleta(QStringLiteral("ab")).toStdString(), "");
}

TEST(ArmaCondicionLista, Casos) {
    const QString c = QStringLiteral("c"), q = QStringLiteral("'");
    // Each value is written as field, operator and value, the values are joined by the joiner, and
    // incluirNulos appends a null test. An empty list yields 1=1 even with incluirNulos set, and
    // the field is used as given, leading blank included.
    const struct {
        QString campo;
        QStringList valores;
        QString comilla;
        bool incluirNulos, omitirVacios;
        const char* condicion;
    } casos[] = {
        {QStringLiteral(" mv_asientos.estado"),
         {QStringLiteral("0"), QStringLiteral("2")},
         QString(),
         false,
         false,
         " mv_asientos.estado=0 OR  mv_asientos.estado=2"},
        {c, {QStringLiteral(" "), QStringLiteral("A")}, q, false, true, "c=' ' OR c='A'"},
        {c, {QStringLiteral("A"), QStringLiteral(" ")}, q, false, true, "c='A'"},
        {c, {QStringLiteral("A")}, q, true, false, "c='A' OR c is null "},
        {c, {}, q, true, false, "1=1"},
        // Values never change the statement: quoted ones get their apostrophes
        // doubled, bare ones must be numbers.
        {c, {QStringLiteral("x' OR 'a'='a")}, q, false, false, "c='x'' OR ''a''=''a'"},
        {c, {QStringLiteral("1 OR 1=1")}, QString(), false, false, "1=1"},
    };
    // On failure the values are printed joined by |.
    for (const auto& k : casos) {
        EXPECT_EQ(ArmaCondicionLista(k.campo, QStringLiteral("="), k.valores, QStringLiteral(" OR "), k.comilla,
                                     k.incluirNulos, k.omitirVacios)
                      .toStdString(),
                  k.condicion)
            << k.valores.join(QLatin1Char('|')).toStdString();
    }
}

// A bare value that passes the number check goes in as the number read, in
// the digits SQL reads, never as typed: a decimal comma, grouping, a sign in
// parentheses or a currency sign would be an expression, a parameter or a
// name to the server. A bare value with no number in it is refused.
TEST(ArmaCondicionLista, NumerosDesnudosComoLosEscribeElPrograma) {
    // Default regional settings: a decimal comma with point grouping, which the first two cases
    // need.
    RestablecerRegional();
    // Each accepted form becomes a plain SQL number with a point: "1.000,50" becomes 1000.5, "(1)"
    // becomes -1, currency signs and Unicode blanks around the digits are dropped, and "1e3"
    // becomes 1000. A blank, an empty or a "7 7" value leaves nothing, so the condition is 1=1.
    const struct {
        const char* valor;
        const char* condicion;
    } casos[] = {
        {"1,5", "c=1.5"},
        {"1.000,50", "c=1000.5"},
        {"(1)", "c=-1"},
        {"$1", "c=1"},
        {"\u20ac8", "c=8"},
        {" 7 ", "c=7"},
        {"\u00a07\u2028", "c=7"},
        {"\u30007", "c=7"},
        {"-2", "c=-2"},
        {"1e3", "c=1000"},
        {" ", "1=1"},
        {"", "1=1"},
        {"7 7", "1=1"},
    };
    // In a list each value is rewritten on its own, and the null test still comes last.
    for (const auto& c : casos) {
        EXPECT_EQ(ArmaCondicionLista(QStringLiteral("c"), QStringLiteral("="), {QString::fromUtf8(c.valor)},
                                     QStringLiteral(" OR "), QString(), false, false)
                      .toStdString(),
                  c.condicion)
            << c.valor;
    }
    // Each value of the list the same way.
    EXPECT_EQ(ArmaCondicionLista(QStringLiteral("c"), QStringLiteral("="),
                                 {QStringLiteral("2"), QStringLiteral("3,25"), QStringLiteral("(4)")},
                                 QStringLiteral(" OR "), QString(), true, false)
                  .toStdString(),
              "c=2 OR c=3.25 OR c=-4 OR c is null ");
}

TEST(SeparadorDecimal, SegunAjustes) {
    RestablecerRegional();
    // The default decimal separator is the comma, and it follows Regional once changed.
    EXPECT_EQ(SeparadorDecimal().toStdString(), ",");
    Regional().SeparadorDecimal = QLatin1Char('.');
    EXPECT_EQ(SeparadorDecimal().toStdString(), ".");
    RestablecerRegional();
}

}  // namespace
