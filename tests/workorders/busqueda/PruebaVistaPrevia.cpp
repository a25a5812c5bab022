// The row summary page: its text, its file and the routing of its links.
#include "workorders/busqueda/TiempoRespuesta.h"
#include "workorders/busqueda/VistaPrevia.h"

#include "tests/support/soporte.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include "tests/support/Legible.h"

#include <gtest/gtest.h>

using namespace lumbra;

namespace {

// Lookups answered from a table; every call is recorded.
struct BuscadorFijo : BuscadorVistaPrevia {
    // Keyed in a different order from the recorded calls: table, then return field, then searched
    // value.
    QMap<QString, QString> respuestas;  // "tabla|retorno|valor" -> value
    // Each call is kept as "tabla|valor|retorno|clave|condicion", so the checks below spell out
    // the search field and the SQL condition that the page passed.
    QStringList llamadas;
    QString BuscarValor(const QString& tabla, const QString& valor, const QString& retorno, const QString& clave,
                        const QString& condicion) override {
        llamadas << tabla + QLatin1Char('|') + valor + QLatin1Char('|') + retorno + QLatin1Char('|') + clave +
                        QLatin1Char('|') + condicion;
        // A key with no entry gives an empty QString, which the page treats as a budget or invoice
        // that has not been generated yet.
        return respuestas.value(tabla + QLatin1Char('|') + retorno + QLatin1Char('|') + valor);
    }
};

// Builds a grid of ColumnasTiempoRespuesta columns and 3 rows with no fixed columns; only row 1 is
// filled. Missing cells become empty through value(c), so an empty list leaves row 1 blank.
void GrillaResumen(GrillaFlex& g, const QStringList& celdas) {
    g.SetCols(ColumnasTiempoRespuesta);
    g.SetRows(3);
    g.SetFixedCols(0);
    for (int c = 0; c < ColumnasTiempoRespuesta; ++c) g.SetTextMatrix(1, c, celdas.value(c));
}

// One data row of 19 cells. The expected page shows their use: creation and start dates, the work
// order key, client, two description fields, equipment code, then alternating dates and day
// counts, and the final day count.
const QStringList kFila{"01/03/2026", "05/03/2026", "000100000025A", "Cliente Uno", "Preventivo", "Objetivo",
                        "EQ1",        "4",          "07/03/2026",    "2",           "10/03/2026", "3",
                        "12/03/2026", "2",          "15/03/2026",    "3",           "20/03/2026", "5",
                        "11"};

// The fixed head that every page starts with. Its title holds a non-ASCII letter, which the file
// test checks is stored as UTF-8.
const char* const kCabeza =
    " <!DOCTYPE html PUBLIC '-//W3C//DTD XHTML 1.0 Transitional//EN' "
    "'http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd'> <html xmlns='http://www.w3.org/1999/xhtml'> <head> "
    "<meta http-equiv='Content-Language' content='es' /> <meta http-equiv='Content-Type' content='text/html; "
    "charset=utf-8' /> <title>Sin título 1</title> <style type='text/css'> .style1 {     font-family: Tahoma;     "
    "font-size:12px; } </style> </head> <body>";

TEST(VistaPrevia, PaginaCompleta) {
    GrillaFlex g;
    GrillaResumen(g, kFila);
    BuscadorFijo b;
    // The looked-up model comes back padded and is printed trimmed after the equipment code ("EQ1
    // Modelo X").
    b.respuestas.insert(QStringLiteral("V_MA_MANTENIMIENTOS|Modelo|EQ1"), QStringLiteral(" Modelo X "));
    // The cost and sales budget numbers are searched by the work order key. The invoice number and
    // its type are then searched by the sales budget number.
    b.respuestas.insert(QStringLiteral("V_MV_CPTE|PRCOSTO|000100000025A"), QStringLiteral("000100000010A"));
    b.respuestas.insert(QStringLiteral("V_MV_CPTE|PRVENTA|000100000025A"), QStringLiteral("000100000011A"));
    b.respuestas.insert(QStringLiteral("V_MV_CPTE|IDCOMPROBANTE|000100000011A"), QStringLiteral("000300000007B"));
    // The type carries leading spaces; the reported tipo is expected trimmed to "FP".
    b.respuestas.insert(QStringLiteral("V_MV_CPTE|TC|000100000011A"), QStringLiteral("  FP"));
    QString clave, tipo;
    // The two out-parameters receive the invoice number and its type, which are used later to
    // route the invoice link.
    const QString pagina = TextoVistaPrevia(g, 1, b, &clave, &tipo);
    const QString esperado =
        QString::fromUtf8(kCabeza) +
        QStringLiteral(
            "<p class='style1'><strong>Orden de Trabajo : <a href='ODT_000100000025A'> 000100000025A</a></strong><br "
            "/> Cliente Uno<br /> Preventivo - Objetivo</p> <p class='style1'>Fecha Creacion : 01/03/2026<br /> Fecha "
            "Inicio : 05/03/2026</p> <p class='style1'> Equipo : EQ1 Modelo X</p> <p class='style1'>Dias de creacion a "
            "inicio teorico : 4<br /> Fecha Ejecucion real de la OT : 07/03/2026<br /> Dias Desvio : 2</p> <div "
            "style='background-color:#99CC00;'><a href='PRC_000100000010A'> <p class='style1'><strong>Presupuesto "
            "Costo : 000100000010A</strong></a><br /> Fecha Carga : 10/03/2026<br /> Dias Ejecucion de OT a PR Costo "
            ": 3</p> </div> <div style='background-color:#33CC33;'><a href='PRV_000100000011A'> <p "
            "class='style1'><strong>Presupuesto Venta : 000100000011A</strong></a><br /> Fecha Carga : "
            "12/03/2026<br /> Dias Carga Pr Costo a Pr Venta : 2<br /> Fecha Aprobacion : 15/03/2026<br /> Dias en "
            "Aprobar Pr Venta : 3</p> </div> <div style='background-color:#FF6600'><a href='FAC_000300000007B'> <p "
            "class='style1'><strong>Factura : 000300000007B</strong></a><br /> Fecha facturacion Pr Venta : "
            "20/03/2026<br /> Dias en Facturar Pr Venta : 5</p> </div> <div style='background-color:#3399FF'> <p "
            "class='style1'>Dias en dar Pr Venta a Cliente&nbsp; : 11</p> </div> </body> </html>");
    // Compared as std::string so that a mismatch prints both texts in full.
    EXPECT_EQ(pagina.toStdString(), esperado.toStdString());
    EXPECT_EQ(clave, QStringLiteral("000300000007B"));
    EXPECT_EQ(tipo, QStringLiteral("FP"));
    // The lookups, in order, with the conditions the page writes.
    ASSERT_EQ(b.llamadas.size(), 5);
    // The equipment lookup searches by Codigo with an empty condition.
    EXPECT_EQ(b.llamadas[0], QStringLiteral("V_MA_MANTENIMIENTOS|EQ1|Modelo|Codigo|"));
    EXPECT_EQ(
        b.llamadas[1],
        QStringLiteral("V_MV_CPTE|000100000025A|PRCOSTO|IDCOMPROBANTE| TC='OT' AND IDCOMPROBANTE='000100000025A'"));
    EXPECT_EQ(
        b.llamadas[2],
        QStringLiteral("V_MV_CPTE|000100000025A|PRVENTA|IDCOMPROBANTE| TC='OT' AND IDCOMPROBANTE='000100000025A'"));
    // The invoice is found through COMPROBANTEORIGEN and TCORIGEN='PR', and either FC or FP is
    // accepted as its type.
    EXPECT_EQ(b.llamadas[3], QStringLiteral("V_MV_CPTE|000100000011A|IDCOMPROBANTE|COMPROBANTEORIGEN| (TC='FC' OR "
                                            "TC='FP') AND TCORIGEN='PR' AND COMPROBANTEORIGEN='000100000011A'"));
}

TEST(VistaPrevia, PaginaSinPresupuestosYTextoEscapado) {
    QStringList fila = kFila;
    // The client text holds markup, quotes and an ampersand, which must all come out as HTML
    // entities.
    fila[3] = QStringLiteral("<script>alert('x')</script> & Cía");
    // An equipment code made only of spaces counts as blank.
    fila[6] = QStringLiteral("   ");
    GrillaFlex g;
    GrillaResumen(g, fila);
    BuscadorFijo b;
    // The out-parameters are left out here, so nothing about the invoice is reported back.
    const QString pagina = TextoVistaPrevia(g, 1, b);
    EXPECT_TRUE(
        pagina.contains(QStringLiteral("<br /> &lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; Cía<br />")));
    EXPECT_FALSE(pagina.contains(QStringLiteral("<script>")));
    // The blank code is printed trimmed to nothing, and no model is appended.
    EXPECT_TRUE(pagina.contains(QStringLiteral(" <p class='style1'> Equipo : </p>")));
    // With no answers, each section shows "Aun no se ha generado", prints "-" for every date and
    // day count, and drops its anchor.
    EXPECT_TRUE(pagina.contains(QStringLiteral(
        " <div style='background-color:#99CC00;'> <p class='style1'><strong>Presupuesto Costo : Aun no se ha "
        "generado</strong><br /> Fecha Carga : -<br /> Dias Ejecucion de OT a PR Costo : -</p> </div>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral(
        " <div style='background-color:#33CC33;'> <p class='style1'><strong>Presupuesto Venta : Aun no se ha generado "
        "</strong><br /> Fecha Carga : -<br /> Dias Carga Pr Costo a Pr Venta : -<br /> Fecha Aprobacion : -<br /> "
        "Dias en Aprobar Pr Venta : -</p> </div>")));
    EXPECT_TRUE(pagina.contains(QStringLiteral(
        " <div style='background-color:#FF6600'> <p class='style1'><strong>Factura : Aun no se ha generado</strong><br "
        "/> Fecha facturacion Pr Venta : -<br /> Dias en Facturar Pr Venta : -</p> </div>")));
    // No equipment lookup for a blank code; the invoice is looked up also
    // without a sales budget.
    ASSERT_EQ(b.llamadas.size(), 3);
    // The invoice search still runs, with an empty sales budget number as its value.
    EXPECT_TRUE(b.llamadas[2].startsWith(QStringLiteral("V_MV_CPTE||IDCOMPROBANTE|COMPROBANTEORIGEN|")));
}

TEST(VistaPrevia, ArchivoEnUtf8ConFinDeLineaYBorradoAlSalir) {
    const QString carpeta = prueba::CarpetaTemporalPrueba() + QStringLiteral("/vistas");
    QDir().mkpath(carpeta);
    VistaPrevia v;
    v.SetCarpeta(carpeta);
    BuscadorFijo b;

    // No data row: nothing written, the path stays.
    GrillaFlex vacia;
    GrillaResumen(vacia, {});
    // A blank row 1 makes Crear return false, write no file and make no lookups.
    EXPECT_FALSE(v.Crear(vacia, 1, b));
    EXPECT_TRUE(v.Archivo().isEmpty());
    EXPECT_TRUE(b.llamadas.isEmpty());

    QStringList fila = kFila;
    fila[3] = QStringLiteral("Núñez");
    GrillaFlex g;
    GrillaResumen(g, fila);
    ASSERT_TRUE(v.Crear(g, 1, b));
    const QString archivo = v.Archivo();
    // The file is created in the chosen folder and its name starts with 'C'.
    EXPECT_TRUE(archivo.startsWith(carpeta + QLatin1Char('/') + QLatin1Char('C')));
    EXPECT_TRUE(archivo.endsWith(QStringLiteral(".htm")));
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    // The page text has no line breaks of its own; the file adds a single CRLF at the end.
    EXPECT_TRUE(bytes.endsWith("</html>\r\n"));
    EXPECT_EQ(bytes.count('\n'), 1);
    // The accented letter of the title must be stored as UTF-8 bytes.
    EXPECT_TRUE(bytes.contains("<title>Sin t\xC3\xADtulo 1</title>"));
    EXPECT_TRUE(
        bytes.contains("N\xC3\xBA\xC3\xB1"
                       "ez"));
    // The file holds exactly TextoVistaPrevia's output for the same row plus the CRLF. This second
    // build also adds its lookups to b.
    EXPECT_EQ(QString::fromUtf8(bytes), TextoVistaPrevia(g, 1, b) + QStringLiteral("\r\n"));

    // Row 1 blank: the path of the last page stays.
    GrillaFlex otra;
    GrillaResumen(otra, {});
    // A failed Crear keeps the path of the last page written.
    EXPECT_FALSE(v.Crear(otra, 1, b));
    EXPECT_EQ(v.Archivo(), archivo);

    // BorrarVistasPrevias takes no folder; the file made by Crear must be gone afterwards.
    BorrarVistasPrevias();
    EXPECT_FALSE(QFile::exists(archivo));
}

TEST(VistaPrevia, NombreDelArchivo) {
    // The name is the folder, 'C', then day, month, year, hour, minute and second without zero
    // padding: 5, 3, 2026, 9, 7, 3 gives "C532026973".
    EXPECT_EQ(NombreVistaPrevia(QStringLiteral("/w/"), QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3))),
              QStringLiteral("/w/C532026973.htm"));
    // Because nothing is padded, 1 November and 11 January both give "1112026000", so the two
    // names collide.
    EXPECT_EQ(NombreVistaPrevia(QStringLiteral("/w/"), QDateTime(QDate(2026, 11, 1), QTime(0, 0, 0))),
              NombreVistaPrevia(QStringLiteral("/w/"), QDateTime(QDate(2026, 1, 11), QTime(0, 0, 0))));
}

TEST(VistaPrevia, RutaDeLosVinculos) {
    const QString carpeta = prueba::CarpetaTemporalPrueba() + QStringLiteral("/vinculos");
    const QString otra = prueba::CarpetaTemporalPrueba() + QStringLiteral("/otra");
    QDir().mkpath(carpeta);
    QDir().mkpath(otra);
    VistaPrevia v;
    v.SetCarpeta(carpeta);
    BuscadorFijo b;
    b.respuestas.insert(QStringLiteral("V_MV_CPTE|PRVENTA|000100000025A"), QStringLiteral("000100000011A"));
    b.respuestas.insert(QStringLiteral("V_MV_CPTE|IDCOMPROBANTE|000100000011A"), QStringLiteral("000300000007B"));
    b.respuestas.insert(QStringLiteral("V_MV_CPTE|TC|000100000011A"), QStringLiteral("  FP"));
    GrillaFlex g;
    GrillaResumen(g, kFila);
    ASSERT_TRUE(v.Crear(g, 1, b));
    // The page's hrefs are relative, so the browser resolves them against the page's folder URL
    // with a trailing slash.
    const QString base = QUrl::fromLocalFile(carpeta).toString() + QLatin1Char('/');

    struct Caso {
        QString url;
        AccionVinculo accion;
        const char* tc;
        const char* sucursal;
        const char* numero;
        const char* letra;
    };
    // The test expects these routes. Empty, about:blank (any case or padding) and the page itself
    // pass through. ODT, PRC, PRV and FAC prefixes (any case) open OT, PR, PR and invoices, with a
    // 13-character key split into a 4-character branch, an 8-character number and a 1-character
    // letter. The invoice created as FP opens as FP and another invoice number opens as FC. %20
    // decodes to a blank letter. Wrong lengths, unknown prefixes, other files, other folders and
    // other schemes are rejected.
    const Caso casos[] = {
        {QString(), AccionVinculo::Pasar, "", "", "", ""},
        {QStringLiteral("  ABOUT:BLANK "), AccionVinculo::Pasar, "", "", "", ""},
        {QUrl::fromLocalFile(v.Archivo()).toString(), AccionVinculo::Pasar, "", "", "", ""},
        {base + QStringLiteral("ODT_000100000025A"), AccionVinculo::Abrir, "OT", "0001", "00000025", "A"},
        {base + QStringLiteral("odt_000100000025A"), AccionVinculo::Abrir, "OT", "0001", "00000025", "A"},
        {base + QStringLiteral("PRC_000100000010A"), AccionVinculo::Abrir, "PR", "0001", "00000010", "A"},
        {base + QStringLiteral("PRV_000100000011A"), AccionVinculo::Abrir, "PR", "0001", "00000011", "A"},
        {base + QStringLiteral("FAC_000300000007B"), AccionVinculo::Abrir, "FP", "0003", "00000007", "B"},
        {base + QStringLiteral("FAC_000300000008B"), AccionVinculo::Abrir, "FC", "0003", "00000008", "B"},
        {base + QStringLiteral("ODT_000100000025%20"), AccionVinculo::Abrir, "OT", "0001", "00000025", " "},
        {base + QStringLiteral("ODT_"), AccionVinculo::Rechazar, "", "", "", ""},
        {base + QStringLiteral("ODT_0001000025"), AccionVinculo::Rechazar, "", "", "", ""},
        {base + QStringLiteral("ODT_000100000025AB"), AccionVinculo::Rechazar, "", "", "", ""},
        {base + QStringLiteral("XYZ_000100000025A"), AccionVinculo::Rechazar, "", "", "", ""},
        {base + QStringLiteral("otra.htm"), AccionVinculo::Rechazar, "", "", "", ""},
        {QUrl::fromLocalFile(otra).toString() + QStringLiteral("/ODT_000100000025A"), AccionVinculo::Rechazar, "", "",
         "", ""},
        {QStringLiteral("http://ejemplo.com/ODT_000100000025A"), AccionVinculo::Rechazar, "", "", "", ""},
        {QStringLiteral("javascript:alert(1)"), AccionVinculo::Rechazar, "", "", "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.url.toStdString());
        const RutaVinculo r = v.Vinculo(c.url);
        // The enum values are compared as int so that gtest can print them.
        EXPECT_EQ(int(r.Accion), int(c.accion));
        // Only Abrir carries a destination worth checking.
        if (c.accion != AccionVinculo::Abrir) continue;
        EXPECT_EQ(r.Destino.Tc, QString::fromLatin1(c.tc));
        EXPECT_EQ(r.Destino.Sucursal, QString::fromLatin1(c.sucursal));
        EXPECT_EQ(r.Destino.Numero, QString::fromLatin1(c.numero));
        EXPECT_EQ(r.Destino.Letra, QString::fromLatin1(c.letra));
        // Every link that opens is expected to be marked as a sales document.
        EXPECT_TRUE(r.Destino.EsVenta);
    }
    BorrarVistasPrevias();
}

TEST(VistaPrevia, ClaveConLetraEnBlancoEnElEnlace) {
    QStringList fila = kFila;
    // A key whose letter is a space.
    fila[2] = QStringLiteral("000100000025 ");
    GrillaFlex g;
    GrillaResumen(g, fila);
    BuscadorFijo b;
    const QString pagina = TextoVistaPrevia(g, 1, b);
    // The space is percent-encoded in the href but kept as it is in the visible text, matching the
    // %20 route case above.
    EXPECT_TRUE(pagina.contains(QStringLiteral("<a href='ODT_000100000025%20'> 000100000025 </a>")));
}

}  // namespace
