// The browser layer under Xvfb: pages decoded as Windows-1252 whatever their
// head says, scripts off, the hook before navigation, find, preview, print.
#include "library/navegador/Navegador.h"
#include "tests/support/BaseProceso.h"
#include "tests/support/DialogoImpresion.h"
#include "tests/support/soporte.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include "tests/support/esperar.h"

#include <functional>

using lumbra::Navegador;

namespace {

using prueba::Esperar;

void EscribirBytes(const QString& ruta, const QByteArray& bytes) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QString TextoDe(Navegador& n) {
    QString texto;
    bool listo = false;
    n.TextoPagina([&](const QString& t) {
        texto = t;
        listo = true;
    });
    Esperar([&] { return listo; });
    return texto;
}

// A link that covers the page, so that a click anywhere hits it.
QByteArray PaginaConEnlace(const QByteArray& direccion) {
    return "<HTML><BODY style='margin:0'><A HREF=" + direccion +
           " style='display:block;width:600px;height:400px'>enlace</A></BODY></HTML>";
}

class NavegadorTest : public prueba::BaseProceso {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        nav = std::make_unique<Navegador>();
        nav->resize(640, 480);
        nav->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(nav.get()));
    }
    void TearDown() override { nav.reset(); }

    // Navigates and waits for the load to end; returns its result.
    bool Cargar(const QString& destino) {
        QSignalSpy spy(nav.get(), &Navegador::CargaTerminada);
        nav->Navigate(destino);
        if (!Esperar([&] { return spy.count() > 0; })) return false;
        return spy.takeFirst().at(0).toBool();
    }
    QString Ruta(const QString& nombre) const { return dir.path() + QLatin1Char('/') + nombre; }
    // Writes `pagina` with one link to `direccion` and loads it; from then on
    // every navigation is kept in `vistas` and link clicks are cancelled.
    bool CargarEnlaceVigilado(const QString& pagina, const QByteArray& direccion) {
        EscribirBytes(pagina, PaginaConEnlace(direccion));
        vistas.clear();
        nav->EstablecerAntesDeNavegar([this](const Navegador::Navegacion& n, bool& cancelar) {
            vistas << n;
            cancelar = n.ClicEnlace;
        });
        return Cargar(pagina);
    }

    QTemporaryDir dir;
    QList<Navegador::Navegacion> vistas;  // before nav, which outlives it in its hook
    std::unique_ptr<Navegador> nav;
};

TEST_F(NavegadorTest, PaginaSeMuestraComoWindows1252AunqueSuCabeceraDigaOtraCosa) {
    // "página ñandú €" in Windows-1252 bytes, under a head that claims UTF-8.
    EscribirBytes(Ruta("p.htm"), QByteArray("<HTML><HEAD><META charset=\"utf-8\"></HEAD><BODY>p\xE1gina "
                                            "\xF1"
                                            "and\xFA \x80</BODY></HTML>\r\n"));
    ASSERT_TRUE(Cargar(Ruta("p.htm")));
    EXPECT_TRUE(TextoDe(*nav).contains(QStringLiteral("página ñandú €")));
    EXPECT_EQ(nav->ArchivoActual(), QDir::cleanPath(Ruta("p.htm")));
}

TEST_F(NavegadorTest, AcceptsFileUrlsWithBackslashes) {
    EscribirBytes(Ruta("q.htm"), "<BODY>contenido q</BODY>");
    QString url = QStringLiteral("file://") + Ruta("q.htm");
    url.replace(QLatin1Char('/'), QLatin1Char('\\'));
    url.replace(0, 7, QStringLiteral("file://"));
    ASSERT_TRUE(Cargar(url));
    EXPECT_TRUE(TextoDe(*nav).contains(QStringLiteral("contenido q")));
}

TEST_F(NavegadorTest, ScriptsDoNotRun) {
    EscribirBytes(Ruta("js.htm"),
                  "<BODY><P id=x>antes</P><SCRIPT>document.getElementById('x').textContent='despues';"
                  "</SCRIPT></BODY>");
    ASSERT_TRUE(Cargar(Ruta("js.htm")));
    const QString t = TextoDe(*nav);
    EXPECT_TRUE(t.contains(QStringLiteral("antes")));
    EXPECT_FALSE(t.contains(QStringLiteral("despues")));
}

TEST_F(NavegadorTest, OnlyFoldersNavigatedToAreServed) {
    QTemporaryDir otra;
    EscribirBytes(otra.path() + QStringLiteral("/secreto.htm"), "<BODY>secreto</BODY>");
    EscribirBytes(Ruta("p.htm"), "<BODY>publico</BODY>");
    ASSERT_TRUE(Cargar(Ruta("p.htm")));
    // A page asking for a file of another folder gets nothing.
    QSignalSpy spy(nav.get(), &Navegador::CargaTerminada);
    QUrl u;
    u.setScheme(QLatin1String(Navegador::Esquema()));
    u.setPath(otra.path() + QStringLiteral("/secreto.htm"));
    nav->Vista()->load(u);
    ASSERT_TRUE(Esperar([&] { return spy.count() > 0; }));
    EXPECT_FALSE(TextoDe(*nav).contains(QStringLiteral("secreto")));
}

void ClicEnPagina(Navegador& n) {
    ASSERT_TRUE(Esperar([&] { return n.Vista()->focusProxy() != nullptr; }));
    QTest::mouseClick(n.Vista()->focusProxy(), Qt::LeftButton, {}, QPoint(50, 50));
}

TEST_F(NavegadorTest, LinkClickOfOurPageReachesTheHookAndCanBeCancelled) {
    ASSERT_TRUE(CargarEnlaceVigilado(Ruta("v.htm"), "_TC_FC_SUCURSAL_0001_NUMERO_00001234_LETRA_A"));
    // Our own navigation went through the hook too, and is no link click.
    ASSERT_EQ(vistas.size(), 1);
    EXPECT_FALSE(vistas[0].ClicEnlace);
    EXPECT_FALSE(vistas[0].ClicEnPaginaPropia);
    EXPECT_EQ(vistas[0].Direccion, QStringLiteral("v.htm"));

    ClicEnPagina(*nav);
    ASSERT_TRUE(Esperar([&] { return vistas.size() >= 2; }));
    const auto& n = vistas[1];
    EXPECT_TRUE(n.ClicEnlace);
    EXPECT_TRUE(n.ClicEnPaginaPropia);
    EXPECT_EQ(n.Direccion, QStringLiteral("_TC_FC_SUCURSAL_0001_NUMERO_00001234_LETRA_A"));
    EXPECT_EQ(n.Url, QStringLiteral("file://") + QDir::cleanPath(dir.path()) +
                         QStringLiteral("/_TC_FC_SUCURSAL_0001_NUMERO_00001234_LETRA_A"));
    // Cancelled: the page stays.
    QTest::qWait(300);
    EXPECT_EQ(nav->Pagina()->url().path(), QDir::cleanPath(Ruta("v.htm")));
    EXPECT_TRUE(TextoDe(*nav).contains(QStringLiteral("enlace")));
}

// Link values holding "/" travel as %2F (an account "C/01", a supplier
// "Ferretería S/A" on the difference list): the link is still a click on our
// own page, in a page folder whose name needs encoding too.
TEST_F(NavegadorTest, LinkValuesWithASlashAreOurs) {
    QDir(dir.path()).mkdir(QStringLiteral("carpeta con blancos"));
    for (const char* direccion :
         {"_TC_FCC_SUCURSAL_0002_NUMERO_00000010_LETRA_B_CUENTA_C%2F01",
          "_CambioEstado_1_TC_NCPE_SUCURSAL_0001_NUMERO_00000007_LETRA_A_CabNombre_Ferreter%C3%ADa%20S%2FA"}) {
        SCOPED_TRACE(direccion);
        const QString pagina = Ruta(QStringLiteral("carpeta con blancos/x.htm"));
        ASSERT_TRUE(CargarEnlaceVigilado(pagina, direccion));
        ClicEnPagina(*nav);
        ASSERT_TRUE(Esperar([&] { return vistas.size() >= 2; }));
        EXPECT_TRUE(vistas[1].ClicEnlace);
        EXPECT_TRUE(vistas[1].ClicEnPaginaPropia);
        EXPECT_TRUE(vistas[1].Direccion.contains(QLatin1String("%2F"))) << vistas[1].Direccion.toStdString();
    }
}

// "file://" followed by a path takes the path as it stands: a folder name
// may hold what an address would read as a fragment ("#"), a query ("?") or
// an escaped letter ("%41"), or a backslash, which is no folder separator
// here. The page shows, and its links are still clicks on our own page.
TEST_F(NavegadorTest, FileAddressKeepsFolderNamesThatLookLikeAnAddress) {
    for (const char* nombre : {"h#x?%41", "q?x", "p%41x", "a#b%2Fc", "b\\x"}) {
        SCOPED_TRACE(nombre);
        const QString carpeta = QDir::cleanPath(dir.path()) + QLatin1Char('/') + QString::fromUtf8(nombre);
        ASSERT_TRUE(QDir().mkpath(carpeta));
        const QString pagina = carpeta + QStringLiteral("/p.htm");
        EscribirBytes(pagina, PaginaConEnlace("_TC_FC_SUCURSAL_0001_NUMERO_00001234_LETRA_A"));
        vistas.clear();
        nav->EstablecerAntesDeNavegar([this](const Navegador::Navegacion& n, bool& cancelar) {
            vistas << n;
            cancelar = n.ClicEnlace;
        });
        ASSERT_TRUE(Cargar(QStringLiteral("file://") + pagina));
        EXPECT_EQ(nav->ArchivoActual(), pagina);
        EXPECT_TRUE(TextoDe(*nav).contains(QStringLiteral("enlace")));
        ClicEnPagina(*nav);
        ASSERT_TRUE(Esperar([&] { return vistas.size() >= 2; }));
        EXPECT_TRUE(vistas[1].ClicEnlace);
        EXPECT_TRUE(vistas[1].ClicEnPaginaPropia);
        EXPECT_EQ(vistas[1].Direccion, QStringLiteral("_TC_FC_SUCURSAL_0001_NUMERO_00001234_LETRA_A"));
    }
}

TEST_F(NavegadorTest, LinkIntoAnotherFolderIsNotOurs) {
    ASSERT_TRUE(CargarEnlaceVigilado(Ruta("w.htm"), "sub/_TC_FC_SUCURSAL_0001_NUMERO_00001234_LETRA_A"));
    ClicEnPagina(*nav);
    ASSERT_TRUE(Esperar([&] { return vistas.size() >= 2; }));
    EXPECT_TRUE(vistas[1].ClicEnlace);
    EXPECT_FALSE(vistas[1].ClicEnPaginaPropia);
}

TEST_F(NavegadorTest, FindTextCountsMatchesAndTheDialogShowsThem) {
    EscribirBytes(Ruta("b.htm"), "<BODY>hola mundo, HOLA de nuevo, adi\xF3s</BODY>");
    ASSERT_TRUE(Cargar(Ruta("b.htm")));
    int n = -1;
    nav->Buscar(QStringLiteral("hola"), false, false, [&](int c, int) { n = c; });
    ASSERT_TRUE(Esperar([&] { return n >= 0; }));
    EXPECT_EQ(n, 2);
    n = -1;
    nav->Buscar(QStringLiteral("hola"), false, true, [&](int c, int) { n = c; });
    ASSERT_TRUE(Esperar([&] { return n >= 0; }));
    EXPECT_EQ(n, 1);

    // As a person would: Ctrl+F on the page, type, Enter. Other test processes
    // may take the X focus for a moment: the window is made active again and
    // the key sent again until the dialog shows.
    for (int intento = 0; intento < 5 && !(nav->DialogoBuscar() && nav->DialogoBuscar()->isVisible()); ++intento) {
        nav->activateWindow();
        QApplication::setActiveWindow(nav.get());
        QTest::qWait(50);
        QWidget* destino = nav->Vista()->focusProxy() ? nav->Vista()->focusProxy() : nav->Vista();
        destino->setFocus();
        QTest::keyClick(destino, Qt::Key_F, Qt::ControlModifier);
        Esperar([&] { return nav->DialogoBuscar() && nav->DialogoBuscar()->isVisible(); }, 2000);
    }
    ASSERT_TRUE(nav->DialogoBuscar() && nav->DialogoBuscar()->isVisible());
    auto* d = nav->DialogoBuscar();
    QSignalSpy spy(d, &lumbra::DialogoBuscarTexto::BusquedaTerminada);
    QTest::keyClicks(d->Texto(), QStringLiteral("adi"));
    d->Texto()->insert(QStringLiteral("ós"));
    QTest::keyClick(d->Texto(), Qt::Key_Return);
    ASSERT_TRUE(Esperar([&] { return spy.count() > 0; }));
    EXPECT_EQ(d->Coincidencias(), 1);
    EXPECT_EQ(d->Resultado()->text(), QStringLiteral("1 de 1"));

    d->Texto()->setText(QStringLiteral("inexistente"));
    QTest::keyClick(d->Texto(), Qt::Key_Return);
    ASSERT_TRUE(Esperar([&] { return spy.count() > 1; }));
    EXPECT_EQ(d->Coincidencias(), 0);
    EXPECT_EQ(d->Resultado()->text(), QStringLiteral("No se encontró el texto."));
}

TEST_F(NavegadorTest, PrintPreviewRendersThePage) {
    QByteArray cuerpo = "<BODY>";
    for (int i = 0; i < 70; ++i) cuerpo += "<P>rengl\xF3n " + QByteArray::number(i) + "</P>";
    EscribirBytes(Ruta("pv.htm"), cuerpo + "</BODY>");
    ASSERT_TRUE(Cargar(Ruta("pv.htm")));
    const auto vista = prueba::CerrarVistaPreliminar();
    nav->VistaPreliminar();
    EXPECT_TRUE(vista->vista);
    EXPECT_TRUE(nav->UltimaImpresionCorrecta());
    EXPECT_GE(vista->paginas, 2);
}

TEST_F(NavegadorTest, PrintGoesThroughThePrintDialog) {
    EscribirBytes(Ruta("pr.htm"), "<BODY><H1>Impresi\xF3n</H1></BODY>");
    ASSERT_TRUE(Cargar(Ruta("pr.htm")));
    const QString pdf = Ruta("salida.pdf");
    nav->Impresora()->setOutputFormat(QPrinter::PdfFormat);
    nav->Impresora()->setOutputFileName(pdf);
    auto dialogo = std::make_shared<bool>(false);
    prueba::AlAbrirseDialogoImpresion([dialogo](QPrintDialog* d) {
        *dialogo = true;
        d->accept();
    });
    QSignalSpy spy(nav.get(), &Navegador::ImpresionTerminada);
    nav->Imprimir();
    EXPECT_TRUE(*dialogo);
    ASSERT_TRUE(Esperar([&] { return spy.count() > 0; }));
    EXPECT_TRUE(spy.at(0).at(0).toBool());
    EXPECT_GT(QFileInfo(pdf).size(), 500);
}

}  // namespace
