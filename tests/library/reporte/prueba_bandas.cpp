// Layout rules on small fixtures: groups with page numbers per group,
// suppressed bands, subreports linked by fields and switched by the print,
// images from a file and from a field, a roll as long as its content, a band
// taller than a page, texts and numbers that do not fit their boxes, group
// headers again on the page a group goes on to, optional decimals.
#include "tests/library/reporte/ApoyoMotor.h"
#include "tests/support/Textos.h"

#include <QImage>
#include <QRegularExpression>

using namespace lumbra;
using namespace lumbra::reporte;
using namespace prueba_motor;

namespace {

class Bandas : public BaseMotor {
protected:
    void SetUp() override {
        conservados = QStringList{QStringLiteral("*.pdf")};
        Preparar(QStringLiteral("bandas"));
        if (HasFatalFailure()) return;
        clsDatos& d = Datos();
        PrepararMotor(d);
        const QString fecha = GetParam() == lumbra::Motor::PostgreSQL ? "TIMESTAMP" : "DATETIME";
        Sql("CREATE TABLE PEDIDOS (ID INT, CLIENTE VARCHAR(20), ESTADO VARCHAR(4), FOTO VARCHAR(200), FECHA " + fecha +
            ")");
        Sql("CREATE TABLE LINEAS (PEDIDO INT, [TEXTO LINEA] VARCHAR(50), IMPORTE DECIMAL(19,4))");
        QImage rojo(40, 40, QImage::Format_RGB32);
        rojo.fill(Qt::red);
        ASSERT_TRUE(rojo.save(dir + "foto.png"));
        ASSERT_TRUE(rojo.save(dir + "logo.png"));
        Reporte().Ruta = dir;
    }
    void Definicion(const QString& nombre, const QByteArray& xml) {
        QFile f(dir + nombre + ".rpt");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(xml);
    }
    QString Pdf(const QString& reporte, const QString& seleccion = QString(),
                const std::array<QString, 3>& subreportes = {}) {
        Reporte().Destino = Reporte().DestinoArchivo;
        Reporte().AsignarPropiedad("PrintFileName", dir + reporte + ".pdf");
        Reporte().AsignarPropiedad("PrintFileType", "31");
        Reporte().Imprimir(reporte, {""}, seleccion, "", {}, subreportes);
        return dir + reporte + ".pdf";
    }
    static QString Pagina(const QString& pdf, int n) {
        return Salida("pdftotext", {"-layout", "-f", QString::number(n), "-l", QString::number(n), pdf, "-"});
    }
    static int Paginas(const QString& pdf) { return PaginasPdf(pdf); }
};

}  // namespace

TEST_P(Bandas, GruposSubreportesSupresionEImagenes) {
    Sql("INSERT INTO PEDIDOS VALUES (1, 'Ana', 'OK', '" + dir + "foto.png', '2026-03-05 00:00:00')");
    Sql("INSERT INTO PEDIDOS VALUES (2, 'Ana', 'X', '', '2026-03-06 00:00:00')");
    Sql("INSERT INTO PEDIDOS VALUES (3, 'Beto', 'OK', NULL, '2026-03-07 00:00:00')");
    for (int i = 1; i <= 14; ++i) Sql(QString("INSERT INTO LINEAS VALUES (1, 'Uno %1', %2)").arg(i).arg(i));
    Sql("INSERT INTO LINEAS VALUES (2, 'Anulado', 5)");
    Sql("INSERT INTO LINEAS VALUES (3, 'Tres a', 1.5)");
    Sql("INSERT INTO LINEAS VALUES (3, 'Tres b', 2.25)");
    Definicion("Lineas", R"(<reporte formato="lumbra" version="1">
      <datos><vista nombre="LINEAS"/><orden campo="LINEAS.IMPORTE"/></datos>
      <totales><total nombre="T" campo="LINEAS.IMPORTE"/><total nombre="N" funcion="cuenta"/></totales>
      <banda tipo="detalle" alto="5"><texto x="0" y="0" ancho="40" alto="5">{LINEAS.TEXTO LINEA} {@MARCA}</texto>
        <texto x="40" y="0" ancho="20" alto="5" alineacion="derecha" formato="numero:0.00">{LINEAS.IMPORTE}</texto></banda>
      <banda tipo="pie-reporte" alto="5"><texto x="0" y="0" ancho="60" alto="5">{=N} líneas, total {=T}</texto></banda>
    </reporte>)");
    Definicion("Pedidos", R"(<reporte formato="lumbra" version="1">
      <pagina ancho="100" alto="80" margen-superior="5" margen-inferior="5" margen-izquierdo="5" margen-derecho="5"/>
      <datos><vista nombre="PEDIDOS"/><orden campo="PEDIDOS.ID"/></datos>
      <banda tipo="encabezado-pagina" alto="8">
        <texto x="0" y="0" ancho="60" alto="5">Cliente {PEDIDOS.CLIENTE}</texto>
        <texto x="60" y="0" ancho="30" alto="5" alineacion="derecha">Hoja {#pagina} de {#paginas}</texto>
        <imagen x="80" y="0" ancho="8" alto="8" archivo="logo.png"/>
      </banda>
      <grupo campo="PEDIDOS.CLIENTE" reinicia-paginas="si">
        <banda tipo="pie-grupo" alto="6"><texto x="0" y="0" ancho="90" alto="5">Fin de {PEDIDOS.CLIENTE}</texto></banda>
      </grupo>
      <banda tipo="detalle" alto="10" suprimir-si="{PEDIDOS.ESTADO} = 'x'">
        <texto x="0" y="0" ancho="20" alto="5">Pedido {PEDIDOS.ID}</texto>
        <texto x="20" y="0" ancho="40" alto="5" formato="fecha:dd/mm/yyyy">del {PEDIDOS.FECHA}</texto>
        <imagen x="70" y="0" ancho="8" alto="8" campo="PEDIDOS.FOTO"/>
        <subreporte x="10" y="5" ancho="70" nombre="Lineas">
          <enlace campo="LINEAS.PEDIDO" con="PEDIDOS.ID"/>
        </subreporte>
      </banda>
    </reporte>)");
    Reporte().AsignarFormulas({"MARCA = '*'"});
    // A subreport the print does not name is switched off: the orders print
    // without their lines.
    const QString sinLineas = Pdf("Pedidos");
    EXPECT_FALSE(Salida("pdftotext", {"-layout", sinLineas, "-"}).contains("Uno 1"));
    EXPECT_TRUE(Salida("pdftotext", {"-layout", sinLineas, "-"}).contains("Pedido 1"));
    const QString pdf = Pdf("Pedidos", QString(), {"Lineas", "", ""});
    const int n = Paginas(pdf);
    ASSERT_GE(n, 3) << Salida("pdftotext", {"-layout", pdf, "-"}).toStdString();
    // Ana's pages count among themselves, then Beto starts at page 1 of 1.
    const QString primera = Pagina(pdf, 1), ultima = Pagina(pdf, n);
    prueba::EsperarTextos(primera,
                          {"Cliente Ana", QString("Hoja 1 de %1").arg(n - 1), "Pedido 1", "del 05/03/2026", "Uno 1 *"});
    prueba::EsperarTextos(ultima, {"Cliente Beto", "Hoja 1 de 1", "Tres a *", "2 líneas, total 3,75", "Fin de Beto"});
    const QString todo = Salida("pdftotext", {"-layout", pdf, "-"});
    prueba::EsperarTextos(todo, {"Uno 14 *", "14 líneas, total 105", "Fin de Ana"},
                          {"Anulado",  // the suppressed order, with its subreport
                           "Pedido 2"});
    // The logo on every page and the order's own picture once.
    const QString imagenes = Salida("pdfimages", {"-list", pdf});
    EXPECT_EQ(imagenes.split('\n', Qt::SkipEmptyParts).size() - 2, n + 1) << imagenes.toStdString();
}

TEST_P(Bandas, RolloTanLargoComoSuContenidoYBandaMasAltaQueLaHoja) {
    for (int i = 1; i <= 30; ++i) Sql(QString("INSERT INTO LINEAS VALUES (%1, 'Item %1', %1)").arg(i));
    Definicion("Ticket", R"(<reporte formato="lumbra" version="1">
      <pagina tamano="Rollo80"/>
      <datos><vista nombre="LINEAS"/><orden campo="LINEAS.PEDIDO"/></datos>
      <banda tipo="encabezado-reporte" alto="8"><texto x="0" y="0" ancho="74" alto="6" alineacion="centro" negrita="si">TICKET</texto></banda>
      <banda tipo="detalle" alto="4"><texto x="0" y="0" ancho="50" alto="4">{LINEAS.TEXTO LINEA}</texto>
        <texto x="50" y="0" ancho="24" alto="4" alineacion="derecha" formato="numero:#,##0.00">{LINEAS.IMPORTE}</texto></banda>
    </reporte>)");
    const QString corto = Pdf("Ticket", "{LINEAS.PEDIDO} = 1");
    QFile::rename(corto, dir + "corto.pdf");
    const QString largo = Pdf("Ticket");
    auto tamano = [](const QString& pdf) {
        for (const QString& l : Salida("pdfinfo", {pdf}).split('\n'))
            if (l.startsWith("Page size:")) return l.mid(10).trimmed();
        return QString();
    };
    const QString tc = tamano(dir + "corto.pdf"), tl = tamano(largo);
    EXPECT_NEAR(tc.section(' ', 0, 0).toDouble(), 226.77, 1.0) << tc.toStdString();  // 80 mm wide
    const double altoCorto = tc.section(' ', 2, 2).toDouble(), altoLargo = tl.section(' ', 2, 2).toDouble();
    EXPECT_NEAR(altoCorto, 20 / 25.4 * 72, 1.0);                    // one row: the shortest roll page, 20 mm
    EXPECT_NEAR(altoLargo, (3 + 8 + 30 * 4 + 3) / 25.4 * 72, 1.0);  // margins, header and 30 rows of 4 mm
    EXPECT_EQ(Paginas(largo), 1);
    EXPECT_TRUE(Pagina(largo, 1).contains("Item 30"));

    // A text that grows beyond the page goes on at the next page.
    QString largoTexto;
    for (int i = 1; i <= 120; ++i) largoTexto += QString("palabra%1 ").arg(i);
    Sql("INSERT INTO PEDIDOS VALUES (1, 'largo', 'OK', '', NULL)");
    Sql("ALTER TABLE PEDIDOS ADD NOTA VARCHAR(2000)");
    Sql("UPDATE PEDIDOS SET NOTA = '" + largoTexto + "'");
    Definicion("Nota", R"(<reporte formato="lumbra" version="1">
      <pagina ancho="60" alto="50" margen-superior="5" margen-inferior="5"/>
      <datos><vista nombre="PEDIDOS"/></datos>
      <banda tipo="detalle" alto="5"><texto x="0" y="0" ancho="40" alto="5" ajustar="si">{PEDIDOS.NOTA}</texto></banda>
      <banda tipo="pie-reporte" alto="5"><texto x="0" y="0" ancho="40" alto="5">FIN</texto></banda>
    </reporte>)");
    const QString nota = Pdf("Nota");
    EXPECT_GE(Paginas(nota), 3);
    const QString t = Salida("pdftotext", {nota, "-"});
    for (int i = 1; i <= 120; ++i) EXPECT_TRUE(t.contains(QString("palabra%1").arg(i))) << i;
    EXPECT_TRUE(t.contains("FIN"));
    EXPECT_LT(t.indexOf("palabra120"), t.indexOf("FIN"));
}

// Texts that do not fit their boxes. An amount, a quantity or a date is
// never cut: drawn smaller down to its floor, and below that as "#" marks;
// the same for a number the print data hands over as text. Any other text is
// drawn smaller, then cut with an ellipsis; one that may wrap wraps. Every
// change is listed by the engine. Quantities with optional decimals lose the
// decimal separator when whole.
TEST_P(Bandas, LoQueNoCabeSeAchicaSeMarcaOSeCorta) {
    Sql("CREATE TABLE MONTOS (ID INT, IMPORTE DECIMAL(19,4), TEXTO VARCHAR(100), NUMERO VARCHAR(20), "
        "CANT DECIMAL(19,4))");
    Sql("INSERT INTO MONTOS VALUES (1, 1234.5, 'Rodamiento', '1.234,50', 2.5)");
    Sql("INSERT INTO MONTOS VALUES (2, 999999999.99, 'Servicios Técnicos del Litoral S.A. - Casa Central', "
        "'2.768.640,00', 5)");
    Sql("INSERT INTO MONTOS VALUES (3, 2768640, 'Nota larga que se parte en renglones dentro de su caja', "
        "'0001-00000345', 1250)");
    Definicion("Montos", R"(<reporte formato="lumbra" version="1">
      <pagina tamano="A4" orientacion="horizontal" tamano-fuente="9"/>
      <datos><vista nombre="MONTOS"/><orden campo="MONTOS.ID"/></datos>
      <banda tipo="detalle" alto="12">
        <texto x="0" y="0" ancho="30" alto="5" alineacion="derecha" formato="numero:#,##0.00">A{MONTOS.IMPORTE}</texto>
        <texto x="35" y="0" ancho="20" alto="5" alineacion="derecha" formato="numero:#,##0.00">{MONTOS.IMPORTE}</texto>
        <texto x="60" y="0" ancho="12" alto="5" alineacion="derecha" formato="numero:#,##0.00">{MONTOS.IMPORTE}</texto>
        <texto x="75" y="0" ancho="25" alto="5">{MONTOS.TEXTO}</texto>
        <texto x="105" y="0" ancho="60" alto="5" ajustar="si">{MONTOS.TEXTO}</texto>
        <texto x="170" y="0" ancho="14" alto="5" alineacion="derecha">{MONTOS.NUMERO}</texto>
        <texto x="190" y="0" ancho="30" alto="5" formato="numero:#,##0.##">Cant: {MONTOS.CANT} u.</texto>
      </banda>
    </reporte>)");
    const QString pdf = Pdf("Montos");
    const QString t = Salida("pdftotext", {pdf, "-"}).simplified();
    const std::vector<AjusteTexto> ajustes = MotorReporte::Instancia().Ajustes();
    auto hay = [&](const QString& texto, AjusteTexto::Tipo tipo) {
        for (const AjusteTexto& a : ajustes)
            if (a.texto == texto && a.tipo == tipo) return true;
        return false;
    };
    // The wide column holds every amount as it is.
    prueba::EsperarTextos(t, {"A1.234,50", "A999.999.999,99", "A2.768.640,00"});
    // The narrower one draws them smaller, whole, above the floor.
    EXPECT_TRUE(hay("999.999.999,99", AjusteTexto::Achicado));
    EXPECT_TRUE(hay("2.768.640,00", AjusteTexto::Achicado));
    EXPECT_EQ(t.count("999.999.999,99"), 2) << t.toStdString();  // the wide and the narrower column
    // The narrowest marks what does not fit even at the floor.
    EXPECT_TRUE(hay("999.999.999,99", AjusteTexto::Marcado));
    EXPECT_TRUE(t.contains("#####")) << t.toStdString();
    // A number handed over as text follows the number rule; a voucher
    // number too.
    EXPECT_TRUE(hay("2.768.640,00", AjusteTexto::Achicado) || hay("2.768.640,00", AjusteTexto::Marcado));
    for (const AjusteTexto& a : ajustes) {
        SCOPED_TRACE(a.texto.toStdString());
        if (a.numero) { EXPECT_NE(a.tipo, AjusteTexto::Cortado); }
        if (a.tipo == AjusteTexto::Achicado) {
            EXPECT_GE(a.puntos, a.piso);
            EXPECT_LT(a.puntos, a.puntosItem);
        }
        EXPECT_DOUBLE_EQ(a.piso, PisoTexto(9));
        EXPECT_EQ(a.reporte, "Montos.rpt");
        EXPECT_EQ(a.pagina, 1);
    }
    for (const QString& n : {QStringLiteral("2.768.640"), QStringLiteral("999.999.999")}) {
        qsizetype desde = 0;
        while ((desde = t.indexOf(n, desde)) >= 0) {
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^,\\d\\d")).match(t.mid(desde + n.size(), 3)).hasMatch())
                << "cut number at " << desde << ": " << t.mid(desde, 20).toStdString();
            desde += n.size();
        }
    }
    // A text: drawn smaller, or cut with an ellipsis, never silently.
    EXPECT_FALSE(hay("Rodamiento", AjusteTexto::Achicado));
    EXPECT_TRUE(hay(QString::fromUtf8("Servicios Técnicos del Litoral S.A. - Casa Central"), AjusteTexto::Cortado));
    EXPECT_TRUE(t.contains(QString::fromUtf8("Servicios T")) && t.contains(QChar(0x2026))) << t.toStdString();
    // The item that may wrap keeps all its words.
    prueba::EsperarTextos(t, {"Nota larga que se parte", "dentro de su caja"});
    // Quantities with optional decimals.
    prueba::EsperarTextos(t, {"Cant: 2,5 u.", "Cant: 5 u.", "Cant: 1.250 u."});
}

// A group that goes on to another page shows its header again at the top,
// marked as continued; a group that starts there shows it once, unmarked.
TEST_P(Bandas, EncabezadoDeGrupoSeRepiteEnLaHojaSiguiente) {
    for (int i = 1; i <= 20; ++i) Sql(QString("INSERT INTO LINEAS VALUES (1, 'Linea %1', %1)").arg(i));
    for (int i = 1; i <= 2; ++i) Sql(QString("INSERT INTO LINEAS VALUES (2, 'Otra %1', %1)").arg(i));
    const QString cuerpo = R"(
      <pagina ancho="100" alto="60" margen-superior="5" margen-inferior="5"/>
      <datos><vista nombre="LINEAS"/><orden campo="LINEAS.IMPORTE"/></datos>
      <banda tipo="encabezado-pagina" alto="5"><texto x="0" y="0" ancho="80" alto="5">Listado</texto></banda>
      <grupo campo="LINEAS.PEDIDO" %1>
        <banda tipo="encabezado-grupo" alto="6"><texto x="0" y="0" ancho="80" alto="5">Pedido {LINEAS.PEDIDO} {#continua}</texto></banda>
        <banda tipo="pie-grupo" alto="5"><texto x="0" y="0" ancho="80" alto="5">Fin {LINEAS.PEDIDO}</texto></banda>
      </grupo>
      <banda tipo="detalle" alto="5"><texto x="0" y="0" ancho="80" alto="5">{LINEAS.TEXTO LINEA}</texto></banda>
    </reporte>)";
    Definicion("Continua", ("<reporte formato=\"lumbra\" version=\"1\">" + cuerpo.arg("")).toUtf8());
    const QString pdf = Pdf("Continua");
    const int n = Paginas(pdf);
    ASSERT_GE(n, 3);
    EXPECT_TRUE(Pagina(pdf, 1).contains("Pedido 1"));
    EXPECT_FALSE(Pagina(pdf, 1).contains(QString::fromUtf8("continuación")));
    EXPECT_TRUE(Pagina(pdf, 2).simplified().contains(QString::fromUtf8("Listado Pedido 1 (continuación) Linea")))
        << Pagina(pdf, 2).toStdString();
    const QString ultima = Pagina(pdf, n).simplified();
    EXPECT_TRUE(ultima.contains("Pedido 2 Otra 1")) << ultima.toStdString();
    EXPECT_FALSE(ultima.contains(QString::fromUtf8("Pedido 2 (continuación)"))) << ultima.toStdString();

    // A group that asks not to repeat it.
    Definicion("Continua",
               ("<reporte formato=\"lumbra\" version=\"1\">" + cuerpo.arg("repetir-encabezado=\"no\"")).toUtf8());
    const QString sin = Pdf("Continua");
    EXPECT_FALSE(Pagina(sin, 2).contains("Pedido 1")) << Pagina(sin, 2).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Motores, Bandas, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor());
