// The page frame: both style sheets and both page heads byte for byte, and
// the HTML escaping of database text.
#include "library/base/ArchivoTexto.h"
#include "library/datos/clsDatos.h"
#include "pages/MarcoPagina.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace lumbra;

namespace {

// An unreadable or missing file reads as empty, which never equals an expected sheet, so the
// comparison fails instead of the helper throwing.
QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// The lines both style sheets share, before and after their own table rows.
const QByteArray kInicioHoja =
    "/* Define colores, fuentes y atributos de estilo  */\r\n"
    "/* Background de p\xE1gina */\r\n"
    "body { background-color: #FFFFFF }\r\n"
    "/* Colores de los enlaces */\r\n"
    "A:active { COLOR: red; text-decoration: none}\r\n"
    "A:link { COLOR: black; text-decoration: none }\r\n"
    "A:visited { COLOR: black; text-decoration: none }\r\n"
    "A {COLOR: black; text-decoration: none }\r\n"
    "/* Colores generales */\r\n"
    ".Header { background: #EEEEEE; font-size: 17; FONT-WEIGHT: bolder; color: black;}\r\n"
    ".SubroutineHeader { COLOR: #3333cc; FONT-SIZE: 15; FONT-WEIGHT: bolder; Text-Decoration: Underline;}\r\n"
    "/* Colores de tabla */\r\n"
    ".TableTitulo{ background: #000066; font-size: 11; FONT-FAMILY: Verdana; Text-Decoration: Bold; color: #FFFFFF; }\r\n"
    ".TableCaption { background: #000066; font-size: 10; FONT-FAMILY: Verdana; color: #FFFFFF;}\r\n"
    ".TableSubcaption { background: #EEEEEE; font-size: 12; FONT-WEIGHT: bolder; color: #AA00AA;}\r\n"
    ".TableDetalles{ Border=0 CellPadding=3 CellSpacing=1;}\r\n";
// Lines after each sheet's own table rows; the Documentador sheet adds three rows, the other one.
const QByteArray kFinHoja =
    ".TableRowAbierto{  font-size: 10; FONT-FAMILY: Verdana; font-color: black;}\r\n"
    ".TableRowColor { background: #FFFFFF; }\r\n"
    ".RowHeader { background: #EEEEFF;}\r\n"
    ".TableCABDetalle{ font-size: 10; FONT-FAMILY: verdana; font-color: black; Text-Decoration: Bold;}\r\n"
    ".TableRowDetalle{ font-size: 10; FONT-FAMILY: verdana; font-color: black; Text-Decoration: Italic;}\r\n"
    ".TableCabeceraCaption{ font-size: 11; FONT-FAMILY: arial; font-color: black; Text-Decoration: Bold;}\r\n"
    ".TableCabeceraValor{ font-size: 10; FONT-FAMILY: arial; font-color: black; Text-Decoration: Bold;}\r\n"
    ".TableCABpIE{ font-size: 10; FONT-FAMILY: verdana; font-color: black; Text-Decoration: Bold;}\r\n"
    "/* Barra de navegaci\xF3n */\r\n"
    ".BotonEnabled {background-color:#EEEEFF; color:#0000FF;}\r\n"
    ".BotonDisabled {background-color:#CCCCFF; color:#000000;}\r\n";

// "Style.css" as the pages expect it, byte for byte (Windows-1252, CR LF).
const QByteArray kStyleCss =
    "/* Documentador HTML style sheet */\r\n" + kInicioHoja +
    ".TableRow{ background: #EEEEEE; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}\r\n"
    ".TableRow2{ background: #f0dab9; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}\r\n"
    ".TableRow3{  font-size: 10; FONT-FAMILY: Verdana; font-color: black;}\r\n" +
    kFinHoja;

// Differs from Style.css only in its first comment line and in a single TableRow of its own
// colour, with no TableRow2 or TableRow3.
const QByteArray kStyleCtrlDiff =
    "/* Control de Diferencias: style sheet */\r\n" + kInicioHoja +
    ".TableRow{ background: #34cccc; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}\r\n" + kFinHoja;

// Line count: 1 opening comment, 16 shared leading lines, 3 table rows and 11 shared trailing
// lines give 31.
TEST(HojaEstilo, StyleCssByteForByte) {
    QTemporaryDir dir;
    clsConsCptesVtas c;
    c.writeStyleCSS(dir.path());  // no trailing separator: one is added
    EXPECT_EQ(Leer(dir.path() + "/Style.css"), kStyleCss);
    EXPECT_EQ(LineasHojaEstilo(HojaEstilo::Documentador).size(), 31);
}

// Same count for this sheet with one table row: 1 + 16 + 1 + 11 = 29.
TEST(HojaEstilo, StyleCtrlDiffByteForByte) {
    QTemporaryDir dir;
    clsCtrlDiff_HTM c;
    c.writeStyleCSS(dir.path() + "/");  // with a separator: no second one
    EXPECT_EQ(Leer(dir.path() + "/Style_CtrlDIFF.css"), kStyleCtrlDiff);
    EXPECT_EQ(LineasHojaEstilo(HojaEstilo::ControlDiferencias).size(), 29);
}

// The file is first filled with 5000 bytes; after two rewrites it must hold the sheet and nothing
// more, so writing truncates instead of overwriting in place.
TEST(HojaEstilo, RewritingReplacesTheWholeFile) {
    QTemporaryDir dir;
    {
        QFile f(dir.path() + "/Style.css");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(5000, 'x'));
    }
    clsConsCptesVtas c;
    c.writeStyleCSS(dir.path());
    // A trailing backslash is taken as the separator too: the last write still lands on Style.css,
    // which is then read back.
    c.writeStyleCSS(dir.path() + "\\");  // a folder given the Windows way
    EXPECT_EQ(Leer(dir.path() + "/Style.css"), kStyleCss);
}

// Both writers throw ErrorLibreria when the folder cannot be written, instead of returning
// quietly.
TEST(HojaEstilo, AFolderThatCannotBeWrittenRaises) {
    clsConsCptesVtas c;
    EXPECT_THROW(c.writeStyleCSS("/nonexistent/folder/of/pages"), ErrorLibreria);
    clsCtrlDiff_HTM d;
    EXPECT_THROW(d.writeStyleCSS("/nonexistent/folder/of/pages"), ErrorLibreria);
}

// The date is written as dd-MM-yyyy, so 5 March 2021 gives "05-03-2021"; the doubled quotes in the
// META elements are part of the expected text, as is the product name from NombreProducto.
TEST(CabeceraPagina, ByteForByte) {
    const QDate fecha(2021, 3, 5);
    const QString esperada =
        "<HTML><HEAD><META NAME=\"\"; GENERATOR; \"\"; CONTENT = \"\"Lumbra\"\" > "
        "<META HTTP-EQUIV=\"\"Content-Type\"\"; CONTENT = \"\"; Text / html; Charset = iso - 8859 - 1; \"\" > "
        "<!-- Generado por Documentador HTML - 05-03-2021--><TITLE> BSC001CBTEdetalle</TITLE>"
        "<LINK REL =\"stylesheet\" TYPE=\"text/css\" HREF=\"Style.css\" TITLE=\"Style\"></HEAD><BODY>";
    clsConsCptesVtas c;
    EXPECT_EQ(c.getCabeceraHTML("BSC001CBTEdetalle", false, fecha), esperada);
    EXPECT_EQ(NombreProducto(), "Lumbra");

    // The control-differences head differs only in the generator phrase of the comment and the
    // name of its style sheet.
    QString ctrl = esperada;
    ctrl.replace("Generado por Documentador HTML", "Generado por Control de Diferencias");
    ctrl.replace("HREF=\"Style.css\"", "HREF=\"Style_CtrlDIFF.css\"");
    clsCtrlDiff_HTM d;
    EXPECT_EQ(d.getCabeceraHTML("BSC001CBTEdetalle", false, fecha), ctrl);
}

// With an empty title the head still writes the blank that always follows "<TITLE>", giving
// "<TITLE> </TITLE>"; 1 December 2026 is written "01-12-2026".
TEST(CabeceraPagina, PiecesKeepTheirLengths) {
    const QString h = CabeceraHTML(HojaEstilo::Documentador, "", false, QDate(2026, 12, 1));
    // the generator element starts with 42 fixed characters, the content-type element has 93
    const int g = h.indexOf("<META NAME=");
    EXPECT_EQ(h.mid(g, 42), "<META NAME=\"\"; GENERATOR; \"\"; CONTENT = \"\"");
    const int t = h.indexOf("<META HTTP-EQUIV=");
    const int fin = h.indexOf("<!--");
    // From the start of the content-type META to the start of the comment is 93 characters.
    EXPECT_EQ(fin - t, 93);
    // an empty title
    EXPECT_TRUE(h.contains("<TITLE> </TITLE>"));
    EXPECT_TRUE(h.contains("-- Generado por Documentador HTML - 01-12-2026-->"));
}

// The second argument (frames) decides whether "<BODY>" follows "</HEAD>"; left out, it counts as
// false for both writers.
TEST(CabeceraPagina, FramesLeaveOutTheBody) {
    clsConsCptesVtas c;
    EXPECT_TRUE(c.getCabeceraHTML("x", true).endsWith("</HEAD>"));
    EXPECT_TRUE(c.getCabeceraHTML("x", false).endsWith("</HEAD><BODY>"));
    clsCtrlDiff_HTM d;
    EXPECT_TRUE(d.getCabeceraHTML("x").endsWith("</HEAD><BODY>"));
    EXPECT_TRUE(d.getCabeceraHTML("x", true).endsWith("</HEAD>"));
    // titles are the program's own: they go in as given
    EXPECT_TRUE(d.getCabeceraHTML("a<b&c").contains("<TITLE> a<b&c</TITLE>"));
    // the comment carries the day of the call
    EXPECT_TRUE(c.getCabeceraHTML("x").contains(QDate::currentDate().toString("dd-MM-yyyy") + "-->"));
}

// Only <, > and & are escaped and quotes are kept; characters Windows-1252 can hold pass through,
// others become decimal references, one per code point: Ω (U+03A9) gives &#937; and U+1F600 gives
// &#128512; instead of two references for its UTF-16 pair. Empty input gives empty output.
TEST(EscaparHtml, PlainTextUnchangedMarkupAndForeignCharactersEscaped) {
    const struct {
        QString entrada, salida;
    } casos[] = {
        {"Pérez y Cía. 'S.A.' \"x\" 12,5", "Pérez y Cía. 'S.A.' \"x\" 12,5"},
        {"a<b>&c", "a&lt;b&gt;&amp;c"},
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"€ ñ Ü", "€ ñ Ü"},     // in Windows-1252
        {"Ω ok", "&#937; ok"},  // not in Windows-1252
        {QString::fromUcs4(U"\U0001F600"), "&#128512;"},
        {"", ""},
    };
    // Each failure prints the input that produced it.
    for (const auto& c : casos) EXPECT_EQ(EscaparHtml(c.entrada), c.salida) << c.entrada.toStdString();
}

}  // namespace
