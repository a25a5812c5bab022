/*
 * Builds the small files and texts that go with a mail: the footer page holding the company name,
 * the difference-control style sheet whose classification rules come from the database, and
 * conversions of colour numbers and URL texts. The footer is joined with CRLF line ends, encoded
 * as Windows-1252 and written by the private-file routine. The style sheet is written by the
 * text-file routine as the fixed CabeceraEstilo rules, then one rule per coloured classification,
 * then the fixed PieEstilo rules. NombreArchivoDesdeURL passes the URL's last segment to
 * GetStringFile.
 */
#include "mail/envio/PaginasCorreo.h"

#include "frame/Configuracion.h"
#include "frame/RegistraError.h"
#include "library/base/ArchivoPrivado.h"
#include "library/base/ArchivoTexto.h"
#include "library/base/ErroresRuntime.h"
#include "library/base/EstadoProceso.h"
#include "library/base/clsSistema.h"
#include "library/base/clsUtilidades.h"
#include "library/datos/clsDatos.h"

#include <QStringList>

namespace lumbra {

// EscribirEstiloCtrlDiff sets this before it reads the database or writes, so it holds the new
// path even when that write then fails.
QString RutaEstiloCorreo;

namespace {
[[maybe_unused]] const bool kEstadoEstiloCorreo = RegistrarEstado(QStringLiteral("RutaEstiloCorreo"), RutaEstiloCorreo);
}  // namespace

namespace {

const char16_t* const CabeceraEstilo[] = {
    u"/* Control de Diferencias: style sheet */",
    u"/* Define colores, fuentes y atributos de estilo  */",
    u"/* Background de p\u00e1gina */",
    u"body { background-color: #FFFFFF }",
    u"/* Colores de los enlaces */",
    u"A:active { COLOR: red; text-decoration: none}",
    u"A:link { COLOR: black; text-decoration: none }",
    u"A:visited { COLOR: black; text-decoration: none }",
    u"A {COLOR: black; text-decoration: none }",
    u"/* Colores generales */",
    u".Header { background: #EEEEEE; font-size: 17; FONT-WEIGHT: bolder; color: black;}",
    u".SubroutineHeader { COLOR: #3333cc; FONT-SIZE: 15; FONT-WEIGHT: bolder; Text-Decoration: Underline;}",
    u"/* Colores de tabla */",
    u".TableTitulo{ background: #000066; font-size: 11; FONT-FAMILY: Verdana; Text-Decoration: Bold; color: #FFFFFF; }",
    u".TableCaption { background: #000066; font-size: 10; FONT-FAMILY: Verdana; color: #FFFFFF;}",
    u".TableSubcaption { background: #EEEEEE; font-size: 12; FONT-WEIGHT: bolder; color: #AA00AA;}",
    u".TableDetalles{ Border=0 CellPadding=3 CellSpacing=1;}",
    u".TableRow{ background: #E6E6E6; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}",
    u".TableRow2{ background: #f0dab9; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}",
    u".TableRowPar{ background: #E6E6E6; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}",
    u".TableRowImpar{ background: white; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}",
    u".TableNormal{ background: #E6E6E6; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}"};
const char16_t* const PieEstilo[] = {
    u".TableRowAbierto{  font-size: 10; FONT-FAMILY: Verdana; font-color: black;}",
    u".TableRowColor { background: #FFFFFF; }",
    u".RowHeader { background: #EEEEFF;}",
    u".TableCABDetalle{ font-size: 10; FONT-FAMILY: verdana; font-color: black; Text-Decoration: Bold;}",
    u".TableRowDetalle{ font-size: 10; FONT-FAMILY: verdana; font-color: black; Text-Decoration: Italic;}",
    u".TableCabeceraCaption{ font-size: 11; FONT-FAMILY: arial; font-color: black; Text-Decoration: Bold;}",
    u".TableCabeceraValor{ font-size: 10; FONT-FAMILY: arial; font-color: black; Text-Decoration: Bold;}",
    u".TableCABpIE{ font-size: 10; FONT-FAMILY: verdana; font-color: black; Text-Decoration: Bold;}",
    u"/* Barra de navegaci\u00f3n */",
    u".BotonEnabled {background-color:#EEEEFF; color:#0000FF;}",
    u".BotonDisabled {background-color:#CCCCFF; color:#000000;}"};

// A failed write raises ErrAccesoRuta naming the path, so the caller of EscribirEstiloCtrlDiff
// receives it as an ErrorLibreria.
void Escribir(const QString& ruta, const QStringList& lineas) {
    QString error;
    if (!EscribirArchivoTexto(ruta, lineas, &error)) LanzarErrorRuntime(ErrAccesoRuta, ruta, QStringLiteral("Lumbra"));
}

}  // namespace

QString CarpetaPrivadaCorreo() {
    const QString c = Sistema().CarpetaTemporal();
    // An empty folder is an error; its text comes from UltimoErrorCarpetaTrabajo.
    if (c.isEmpty()) LanzarErrorRuntime(ErrAccesoRuta, UltimoErrorCarpetaTrabajo(), QStringLiteral("Lumbra"));
    return c;
}

void GeneraPiePagina(QString& Ruta) {
    // Each step runs through h, which hands a raised error to RegistraError. When h returns false
    // the function returns, and Ruta is assigned only after the file is written.
    ControlErrores h(QString(), [](const ErrorLibreria& e, const QString&) { return RegistraError(e); });
    QString ruta;
    // The private work folder, never the shared temporary folder that TEMP or
    // TMP may name: another user could read or replace the page there.
    if (!h([&] { ruta = CarpetaPrivadaCorreo() + QStringLiteral("PiePag.htm"); })) return;
    QStringList lineas{QStringLiteral("<HTML>"), QStringLiteral("<HEAD>"), QStringLiteral("</HEAD>"),
                       QStringLiteral("<BODY>"), QStringLiteral("<BR>")};
    QString nombre;
    if (!h([&] { nombre = Cfg(QStringLiteral("NOMBRE")); })) return;
    // The company's name is text of the page: a "&" or "<" in it is no markup.
    lineas << QStringLiteral("<B>") + nombre.toHtmlEscaped() + QStringLiteral("</B><BR>") << QStringLiteral("<BR>")
           << QStringLiteral("<BR>") << QStringLiteral("</BODY>") << QStringLiteral("</HTML>");
    // Every line, the last included, ends in CRLF.
    if (!h([&] {
            QString error;
            if (!EscribirArchivoPrivado(
                    ruta, CodificarWindows1252(lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")), &error))
                LanzarErrorRuntime(ErrAccesoRuta, error, QStringLiteral("Lumbra"));
        }))
        return;
    Ruta = ruta;
}

void EscribirEstiloCtrlDiff(const QString& Carpeta) {
    const QString ruta = Utilidades().ConBarra(Carpeta) + QStringLiteral("Style_CtrlDIFF.css");
    RutaEstiloCorreo = ruta;
    QStringList lineas;
    for (const char16_t* l : CabeceraEstilo) lineas << QString::fromUtf16(l);
    RecordsetPtr rs = Datos().AbrirRecordset(QStringLiteral("select * from ta_clasificaciones"), 0, 1);
    // A null recordset skips the loop, so the sheet then holds only the fixed rules.
    while (rs && !rs->Eof()) {
        const QVariant color = rs->Fields("Color").Value();
        if (!color.isNull()) {
            // The trimmed code becomes the class suffix: code " A1 " gives
            // ".TableRowClasificacionA1". Rows whose Color is null get no rule.
            lineas << QStringLiteral(".TableRowClasificacion") + rs->Fields("Codigo").Value().toString().trimmed() +
                          QStringLiteral("{ background: ") + ColorHTML(color.toString().trimmed()) +
                          QStringLiteral("; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}");
        }
        rs->MoveNext();
    }
    Datos().CerrarRecordset(rs);
    for (const char16_t* l : PieEstilo) lineas << QString::fromUtf16(l);
    Escribir(ruta, lineas);
}

QString ColorHTML(const QString& Color) {
    bool ok = false;
    const qlonglong n = Color.trimmed().toLongLong(&ok);
    // Padding and right(6) keep the low six hex digits: "255" gives "FF", padded to "0000FF". The
    // bytes are then reversed, giving "#FF0000".
    const QString h = (QStringLiteral("00000") + QString::number(ok ? n : 0, 16).toUpper()).right(6);
    return QLatin1Char('#') + h.mid(4, 2) + h.mid(2, 2) + h.mid(0, 2);
}

QString GetStringFile(QString& Value, bool Force) {
    QString v = Value;
    if (Force) v.replace(QLatin1Char('+'), QLatin1Char(' '));
    v.replace(QStringLiteral("%25"), QString(QChar(0)), Qt::CaseInsensitive);
    auto esHex = [](QChar c) {
        return c.isDigit() || (c.toUpper() >= QLatin1Char('A') && c.toUpper() <= QLatin1Char('F'));
    };
    // The search restarts from the front each time. Every pass removes the "%" it found, either by
    // decoding it or by marking it, so the loop ends.
    for (qsizetype p = v.indexOf(QLatin1Char('%')); p >= 0; p = v.indexOf(QLatin1Char('%'))) {
        if (p + 2 < v.size() && esHex(v.at(p + 1)) && esHex(v.at(p + 2))) {
            const QString escape = v.mid(p, 3);
            const char byte = static_cast<char>(escape.mid(1).toInt(nullptr, 16));
            // This replaces every copy of the same escape at once, ignoring case, so "%2f" and
            // "%2F" are both decoded in one pass.
            v.replace(escape, DecodificarWindows1252(QByteArray(1, byte)), Qt::CaseInsensitive);
        } else {
            // Not an escape: kept as a plain percent sign.
            v[p] = QChar(0);
        }
    }
    v.replace(QChar(0), QLatin1Char('%'));
    v.replace(QLatin1Char('/'), QLatin1Char('\\'));
    Value = v;
    // Value has already been given the text, so only the returned copy has "_" for blanks. For
    // "a%20b%2Fc", Value becomes "a b\c" and the result is "a_b\c".
    return v.replace(QLatin1Char(' '), QLatin1Char('_'));
}

QString NombreArchivoDesdeURL(const QString& URL) {
    const qsizetype p = URL.lastIndexOf(QLatin1Char('/'));
    if (p < 0) return QString();
    QString resto = URL.mid(p + 1);
    // For "a/b/Mi%20Hoja+1.pdf", resto is "Mi%20Hoja+1.pdf" and the result is "Mi_Hoja_1.pdf",
    // because Force also turns "+" into a blank.
    return GetStringFile(resto, true);
}

}  // namespace lumbra
