/*
 * Writes the two style sheets that the generated pages link to, builds the head of those pages and
 * escapes text for them. Both sheets come from one line table, with the difference-control sheet
 * patched from the Documentador lines. NombreArchivoHoja ties the file EscribirHojaEstilo writes
 * to the LINK that CabeceraHTML puts in the head, so the sheet must be written into the folder the
 * page is read from. MarcoHojaEstilo holds one sheet kind and forwards to the free functions with
 * it.
 */
#include "pages/MarcoPagina.h"

#include "library/base/ArchivoTexto.h"
#include "library/base/ErroresRuntime.h"
#include "library/base/clsUtilidades.h"
#include "library/datos/clsDatos.h"

namespace lumbra {

namespace {

// "Style.css". Line 1 and the ".TableRow" rule differ in the difference-control
// sheet, which also lacks ".TableRow2" and ".TableRow3".
const char* const kLineasDocumentador[] = {
    "/* Documentador HTML style sheet */",
    "/* Define colores, fuentes y atributos de estilo  */",
    "/* Background de p\u00e1gina */",
    "body { background-color: #FFFFFF }",
    "/* Colores de los enlaces */",
    "A:active { COLOR: red; text-decoration: none}",
    "A:link { COLOR: black; text-decoration: none }",
    "A:visited { COLOR: black; text-decoration: none }",
    "A {COLOR: black; text-decoration: none }",
    "/* Colores generales */",
    ".Header { background: #EEEEEE; font-size: 17; FONT-WEIGHT: bolder; color: black;}",
    ".SubroutineHeader { COLOR: #3333cc; FONT-SIZE: 15; FONT-WEIGHT: bolder; Text-Decoration: Underline;}",
    "/* Colores de tabla */",
    ".TableTitulo{ background: #000066; font-size: 11; FONT-FAMILY: Verdana; Text-Decoration: Bold; color: #FFFFFF; }",
    ".TableCaption { background: #000066; font-size: 10; FONT-FAMILY: Verdana; color: #FFFFFF;}",
    ".TableSubcaption { background: #EEEEEE; font-size: 12; FONT-WEIGHT: bolder; color: #AA00AA;}",
    ".TableDetalles{ Border=0 CellPadding=3 CellSpacing=1;}",
    ".TableRow{ background: #EEEEEE; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}",
    ".TableRow2{ background: #f0dab9; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}",
    ".TableRow3{  font-size: 10; FONT-FAMILY: Verdana; font-color: black;}",
    ".TableRowAbierto{  font-size: 10; FONT-FAMILY: Verdana; font-color: black;}",
    ".TableRowColor { background: #FFFFFF; }",
    ".RowHeader { background: #EEEEFF;}",
    ".TableCABDetalle{ font-size: 10; FONT-FAMILY: verdana; font-color: black; Text-Decoration: Bold;}",
    ".TableRowDetalle{ font-size: 10; FONT-FAMILY: verdana; font-color: black; Text-Decoration: Italic;}",
    ".TableCabeceraCaption{ font-size: 11; FONT-FAMILY: arial; font-color: black; Text-Decoration: Bold;}",
    ".TableCabeceraValor{ font-size: 10; FONT-FAMILY: arial; font-color: black; Text-Decoration: Bold;}",
    ".TableCABpIE{ font-size: 10; FONT-FAMILY: verdana; font-color: black; Text-Decoration: Bold;}",
    "/* Barra de navegaci\u00f3n */",
    ".BotonEnabled {background-color:#EEEEFF; color:#0000FF;}",
    ".BotonDisabled {background-color:#CCCCFF; color:#000000;}",
};

// An empty folder stays empty, so the sheet path is the bare file name, relative to the current
// folder; otherwise a separator is added when missing.
QString ConSeparador(const QString& carpeta) {
    if (carpeta.isEmpty()) return carpeta;
    return Utilidades().ConBarra(carpeta);
}

}  // namespace

// Any kind other than Documentador gets the difference-control name.
QString NombreArchivoHoja(HojaEstilo hoja) {
    return hoja == HojaEstilo::Documentador ? QStringLiteral("Style.css") : QStringLiteral("Style_CtrlDIFF.css");
}

// The table is copied first, then patched in place for the difference-control sheet.
QStringList LineasHojaEstilo(HojaEstilo hoja) {
    QStringList l;
    for (const char* s : kLineasDocumentador) l << QString::fromUtf8(s);
    if (hoja == HojaEstilo::ControlDiferencias) {
        // Index 17 is the ".TableRow" rule, counting from 0 in the table above.
        l[0] = QStringLiteral("/* Control de Diferencias: style sheet */");
        l[17] =
            QStringLiteral(".TableRow{ background: #34cccc; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}");
        // Index 19 is removed before 18 so that removing the first does not shift the second;
        // removing 18 first would take .TableRow3 off at the second removeAt(18) and leave index
        // 19 out of range.
        l.removeAt(19);  // .TableRow3
        l.removeAt(18);  // .TableRow2
    }
    return l;
}

// Each failure (open, each line, close) raises with the routine's name; nothing is caught here, so
// the caller handles the error, and a failure midway leaves a partial sheet.
void EscribirHojaEstilo(HojaEstilo hoja, const QString& carpeta) {
    const QString ruta = ConSeparador(carpeta) + NombreArchivoHoja(hoja);
    ArchivoTexto f;
    if (!f.Abrir(ruta, ArchivoTexto::Modo::Salida))
        LanzarErrorRuntime(ErrAccesoRuta, f.UltimoError(), QStringLiteral("writeStyleCSS"));
    for (const QString& linea : LineasHojaEstilo(hoja)) {
        if (!f.EscribirLinea(linea))
            LanzarErrorRuntime(redaccion::ErrorEscritura, f.UltimoError(), QStringLiteral("writeStyleCSS"));
    }
    if (!f.Cerrar()) LanzarErrorRuntime(redaccion::ErrorEscritura, f.UltimoError(), QStringLiteral("writeStyleCSS"));
}

QString NombreProducto() { return QStringLiteral("Lumbra"); }

// The date is a parameter so that the generated-by comment can be fixed; the overload below uses
// today's date.
QString CabeceraHTML(HojaEstilo hoja, const QString& titulo, bool conMarcos, const QDate& fecha) {
    const QString dq2 = QStringLiteral("\"\"");
    QString h;
    h += QStringLiteral("<HTML>");
    h += QStringLiteral("<HEAD>");
    h += QStringLiteral("<META NAME=") + dq2 + QStringLiteral("; GENERATOR; ") + dq2 + QStringLiteral("; CONTENT = ") +
         dq2;
    h += NombreProducto();
    h += dq2 + QStringLiteral(" > ");
    h += QStringLiteral("<META HTTP-EQUIV=") + dq2 + QStringLiteral("Content-Type") + dq2 +
         QStringLiteral("; CONTENT = ") + dq2 + QStringLiteral("; Text / html; Charset = iso - 8859 - 1; ") + dq2 +
         QStringLiteral(" > ");
    h += hoja == HojaEstilo::Documentador ? QStringLiteral("<!-- Generado por Documentador HTML - ")
                                          : QStringLiteral("<!-- Generado por Control de Diferencias - ");
    h += fecha.toString(QStringLiteral("dd-MM-yyyy"));
    h += QStringLiteral("-->");
    h += QStringLiteral("<TITLE> ");
    h += titulo;
    h += QStringLiteral("</TITLE>");
    h += QStringLiteral("<LINK REL =\"stylesheet\" TYPE=\"text/css\" HREF=\"") + NombreArchivoHoja(hoja) +
         QStringLiteral("\" TITLE=\"Style\">");
    h += QStringLiteral("</HEAD>");
    // With frames the head ends after </HEAD> and the caller writes what follows; without frames
    // the body is opened here.
    if (!conMarcos) h += QStringLiteral("<BODY>");
    return h;
}

QString CabeceraHTML(HojaEstilo hoja, const QString& titulo, bool conMarcos) {
    return CabeceraHTML(hoja, titulo, conMarcos, QDate::currentDate());
}

// ASCII is kept except &, < and >; a surrogate pair becomes one numeric reference of its code
// point, so U+1F600 gives "&#128512;". Any other character is kept only if it comes back unchanged
// from the Windows-1252 encode and decode; otherwise its 16-bit value is written as a decimal
// reference.
QString EscaparHtml(const QString& texto) {
    QString r;
    r.reserve(texto.size());
    const auto n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texto.at(i);
        const char16_t u = c.unicode();
        if (u == '&') {
            r += QStringLiteral("&amp;");
        } else if (u == '<') {
            r += QStringLiteral("&lt;");
        } else if (u == '>') {
            r += QStringLiteral("&gt;");
        } else if (u < 0x80) {
            r += c;
        } else if (c.isHighSurrogate() && i + 1 < n && texto.at(i + 1).isLowSurrogate()) {
            r += QStringLiteral("&#%1;").arg(QChar::surrogateToUcs4(c, texto.at(i + 1)));
            ++i;
        } else if (DecodificarWindows1252(CodificarWindows1252(QString(c))) == QString(c)) {
            r += c;
        } else {
            r += QStringLiteral("&#%1;").arg(int(u));
        }
    }
    return r;
}

// The writer methods only forward with the kind this frame holds.
void MarcoHojaEstilo::writeStyleCSS(const QString& strDirectorio) const { EscribirHojaEstilo(hoja_, strDirectorio); }

QString MarcoHojaEstilo::getCabeceraHTML(const QString& Titulo, bool blnWithFrames) const {
    return CabeceraHTML(hoja_, Titulo, blnWithFrames);
}

QString MarcoHojaEstilo::getCabeceraHTML(const QString& Titulo, bool blnWithFrames, const QDate& fecha) const {
    return CabeceraHTML(hoja_, Titulo, blnWithFrames, fecha);
}

}  // namespace lumbra
