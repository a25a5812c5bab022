// The voucher detail window under Xvfb, used as a person would: opened with
// a voucher, its page shown (from any work folder), the toolbar's preview and
// find, its width, keys, resize, closing, and the catching of page links.
#include "frame/RegistraError.h"
#include "library/base/ArchivoTexto.h"
#include "library/base/Regional.h"
#include "library/datos/clsDatos.h"
#include "pages/ui/FrmConsCpteVtasDetalle.h"
#include "tests/pages/apoyo/BaseDetalle.h"
#include "tests/support/BaseProceso.h"
#include "tests/support/DialogoImpresion.h"
#include "tests/support/TecladoX.h"
#include "tests/support/Textos.h"
#include "tests/support/VentanaNavegador.h"
#include "tests/support/soporte.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QResizeEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWebEnginePage>
#include <QWebEngineView>
#include "tests/support/esperar.h"

#include <gtest/gtest.h>

using namespace lumbra;

namespace {

using prueba::Esperar;
using prueba::Inmutable;

QString TextoPagina(FrmConsCpteVtasDetalle& w) {
    QString texto;
    bool listo = false;
    w.wbExplorer()->TextoPagina([&](const QString& t) {
        texto = t;
        listo = true;
    });
    Esperar([&] { return listo; });
    return texto;
}

// Makes the window the active one for Qt. Other test processes on the same X
// server may take the focus for a moment, so callers repeat what depends on it.
void Activar(QWidget& w) {
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    QTest::qWait(50);
}

QString CarpetaDePrueba() {
    static QTemporaryDir dir;
    return dir.path();
}

class VentanaDetalle : public prueba::BaseProcesoCon<Motor> {
protected:
    void SetUp() override {
        // Pages go to a private work folder of the test.
        prueba_paginas::ConectarConComprobantes(GetParam(), CarpetaDePrueba());
        ASSERT_FALSE(HasFatalFailure());
        // an error put to the operator would fail the test
        anterior_ = EstablecerFuncionMensaje([](const QString& texto, int, const QString&) {
            ADD_FAILURE() << "message: " << texto.toStdString();
            return RespuestaAbortar;
        });
        FrmConsCpteVtasDetalle::EstablecerRuteoVinculos(
            [this](FrmConsCpteVtasDetalle&, const VinculoPagina& v) { ruteados << v; });
    }
    void TearDown() override {
        FrmConsCpteVtasDetalle::EstablecerRuteoVinculos({});
        if (FrmConsCpteVtasDetalle::HayPredeterminada()) delete &FrmConsCpteVtasDetalle::Predeterminada();
        EstablecerFuncionMensaje(anterior_);
        // the process-wide connection must not outlive the test
        Datos().Desconectar();
    }

    // Opens a voucher the way the work-order window does and waits for the page.
    FrmConsCpteVtasDetalle& Abrir(const QString& tc, const QString& suc, const QString& num, const QString& letra,
                                  bool venta) {
        FrmConsCpteVtasDetalle& w = FrmConsCpteVtasDetalle::Predeterminada();
        QSignalSpy carga(w.wbExplorer(), &Navegador::CargaTerminada);
        w.Mostrar(tc, suc, num, letra, venta);
        w.Show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        EXPECT_TRUE(Esperar([&] { return carga.count() > 0; }));
        return w;
    }

    // The purchase order shown on `w`, whose FC 0001-00001234 A page is up,
    // while no page can be written: the new caption over no page, never the
    // previous voucher's. Returns what was put to the operator meanwhile
    // (each answered Abort).
    QStringList MostrarSinPagina(FrmConsCpteVtasDetalle& w) {
        QStringList mensajes;
        const FuncionMensaje antes = EstablecerFuncionMensaje([&](const QString& texto, int, const QString&) {
            mensajes << texto;
            return RespuestaAbortar;
        });
        QSignalSpy carga(w.wbExplorer(), &Navegador::CargaTerminada);
        w.Mostrar("OC", "0002", "00000010", "B", false);
        EstablecerFuncionMensaje(antes);
        EXPECT_TRUE(Esperar([&] { return carga.count() > 0; }));
        EXPECT_EQ(w.windowTitle(), "Detalle del Comprobante OC 000200000010B");
        const QString t = TextoPagina(w);
        EXPECT_FALSE(t.contains("000100001234")) << t.toStdString();
        return mensajes;
    }

    QList<VinculoPagina> ruteados;
    FuncionMensaje anterior_;
};

TEST_P(VentanaDetalle, ShowsTheVoucherPageFromTheWorkFolder) {
    FrmConsCpteVtasDetalle& w = Abrir("FC", "0001", "00001234", "A", true);
    EXPECT_EQ(w.windowTitle(), "Detalle del Comprobante FC 000100001234A");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.ArchivoPagina(), QDir::cleanPath(CarpetaDePrueba()) + "/FrmConsCpteVtasDetalle.htm");
    EXPECT_TRUE(QFile::exists(QDir::cleanPath(CarpetaDePrueba()) + "/Style.css"));
    EXPECT_EQ(w.wbExplorer()->ArchivoActual(), w.ArchivoPagina());
    const QString t = TextoPagina(w);
    // Windows-1252 bytes shown as what they are; escaped text shown as text
    prueba::EsperarTextos(t, {"Pérez <Juan> & Cía", "Factura - 000100001234 A",
                              "Matrícula:", "COMPROBANTES QUE APLICAN A", "HISTORIAL DE ACCIONES"});

    // A second voucher in the same window replaces caption and page.
    FrmConsCpteVtasDetalle& w2 = Abrir("OC", "0002", "00000010", "B", false);
    EXPECT_EQ(&w2, &w);
    EXPECT_EQ(w.windowTitle(), "Detalle del Comprobante OC 000200000010B");
    const QString t2 = TextoPagina(w);
    EXPECT_TRUE(t2.contains("Proveedor Uno"));
    EXPECT_TRUE(t2.contains("INFORMES DE RECEPCION"));
    EXPECT_FALSE(t2.contains("Pérez"));
}

// A purchase request opens its own page, not the page of the voucher shown
// before it under the request's caption.
TEST_P(VentanaDetalle, PurchaseRequestOpensItsOwnPage) {
    prueba_paginas::Insertar(Datos(), "SOLICITUDPNL",
                             {{"NroSolicitud", "000100000005A"},
                              {"Usuario", "ana"},
                              {"Comentario", "Pedido de taller"},
                              {"ProveedorSug", "P001"},
                              {"Finalizada", 0}});
    prueba_paginas::Insertar(Datos(), "SOLICITUDPNLDET",
                             {{"NroSolicitud", "000100000005A"},
                              {"IDARTICULO", "A1"},
                              {"DESCRIPCION", "Arandela partida"},
                              {"UNIMED", "  UN"},
                              {"CANTIDAD", 3},
                              {"PRECIO", 2}});
    FrmConsCpteVtasDetalle& w = Abrir("FC", "0001", "00001234", "A", true);
    ASSERT_TRUE(TextoPagina(w).contains("Pérez"));
    w.SetEsSPNL(true);
    Abrir("SC", "0001", "00000005", "A", false);
    EXPECT_EQ(w.windowTitle(), "Detalle del Comprobante SC 000100000005A");
    const QString t = TextoPagina(w);
    EXPECT_TRUE(t.contains("Pedido de taller")) << t.toStdString();
    EXPECT_TRUE(t.contains("Arandela partida")) << t.toStdString();
    EXPECT_FALSE(t.contains("Pérez")) << t.toStdString();
    const QString capturas = qEnvironmentVariable("LUMBRA_CAPTURAS");
    if (!capturas.isEmpty()) w.grab().save(QDir(capturas).filePath(QStringLiteral("solicitud-compra.png")));
}

TEST_P(VentanaDetalle, ToolbarKeysIgnoreCaseAndMailAndConsultDoNothing) {
    FrmConsCpteVtasDetalle& w = Abrir("FC", "0001", "00001234", "A", true);
    const QString titulo = w.windowTitle();
    w.Toolbar1_ButtonClick("MAIL");
    w.Toolbar1_ButtonClick("consultar");
    w.Toolbar1_ButtonClick("NADA");
    QTest::qWait(50);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), titulo);
    // the buttons, left to right
    QStringList claves;
    for (QAction* a : w.Toolbar1()->actions()) claves << a->objectName();
    EXPECT_EQ(claves,
              QStringList({"BUSCAR_TEXTO", "VISTA_PRELIMINAR", "IMPRIMIR", "IMPR_CFG", "MAIL", "CONSULTAR", "SALIR"}));

    w.Toolbar1_ButtonClick("salir");
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(FrmConsCpteVtasDetalle::HayPredeterminada());
    QTest::qWait(50);  // the closed window goes
    // the next opener gets a new window
    FrmConsCpteVtasDetalle& nueva = Abrir("CB", "0001", "00000077", "X", true);
    EXPECT_TRUE(nueva.isVisible());
    EXPECT_TRUE(TextoPagina(nueva).contains("MEDIOS DE PAGOS"));
}

TEST_P(VentanaDetalle, CtrlBreakAndTheCloseBoxUnloadTheWindow) {
    {
        FrmConsCpteVtasDetalle& w = Abrir("FC", "0001", "00001234", "A", true);
        for (int intento = 0; intento < 5 && w.isVisible(); ++intento) {
            Activar(w);
            QTest::keyClick(&w, Qt::Key_Pause, Qt::ControlModifier);
        }
        EXPECT_FALSE(w.isVisible());
        EXPECT_FALSE(FrmConsCpteVtasDetalle::HayPredeterminada());
        QTest::qWait(50);
    }
    {
        FrmConsCpteVtasDetalle& w = Abrir("FC", "0001", "00001234", "A", true);
        w.Form_KeyDown(65, 0);  // other keys are not handled
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(w.close());  // closing is never refused
        EXPECT_FALSE(FrmConsCpteVtasDetalle::HayPredeterminada());
        QTest::qWait(50);
    }
}

// Ctrl+Break acts whatever the shift state, with the focus in the page, whose
// own key handling takes the keys the window does not claim first. The keys
// go through the X server, which makes Ctrl+Pause the Break key.
TEST_P(VentanaDetalle, CtrlBreakWithAnyShiftStateInThePageClosesTheWindow) {
    ASSERT_TRUE(prueba::HayXdotool()) << "xdotool is missing: scripts/paquetes.sh installs it";
    for (const char* teclas : {"ctrl+Pause", "shift+ctrl+Pause", "alt+ctrl+Pause", "shift+alt+ctrl+Pause"}) {
        SCOPED_TRACE(teclas);
        QPointer<FrmConsCpteVtasDetalle> w(&Abrir("FC", "0001", "00001234", "A", true));
        for (int intento = 0; intento < 5 && w && w->isVisible(); ++intento) {
            Activar(*w);
            // The page's widget may be made anew while it loads.
            QWidget* pagina = w->wbExplorer()->Vista()->focusProxy();
            ASSERT_NE(pagina, nullptr);
            pagina->setFocus();
            QTest::qWait(20);
            if (QApplication::focusWidget() != pagina) continue;
            prueba::Xdotool({QStringLiteral("key"), QString::fromLatin1(teclas)});
            Esperar([&] { return !w || !w->isVisible(); }, 2000);
        }
        EXPECT_TRUE(!w || !w->isVisible());
        EXPECT_FALSE(FrmConsCpteVtasDetalle::HayPredeterminada());
        delete w.data();
    }
}

// The window opens wide enough for its whole toolbar, "Salir" last, whatever
// font the desktop gives: the window's own 9-point font may be wider than
// the desktop's.
TEST_P(VentanaDetalle, EveryToolbarButtonShowsWhateverTheDesktopFont) {
    const QFont escritorio = QApplication::font();
    struct Restaurar {
        QFont f;
        ~Restaurar() { QApplication::setFont(f); }
    } restaurar{escritorio};
    for (const int puntos : {6, 7, 9, 12}) {
        SCOPED_TRACE(puntos);
        QFont f = escritorio;
        f.setPointSize(puntos);
        QApplication::setFont(f);
        FrmConsCpteVtasDetalle& w = Abrir("FC", "0001", "00001234", "A", true);
        QTest::qWait(50);
        ASSERT_NO_FATAL_FAILURE(prueba::BarraEntera(w.Toolbar1()));
        delete &w;
    }
}

// A work folder whose name reads like an address ("#" a fragment, "?" a
// query, "%41" an escaped letter), or holds a backslash (a letter of a name
// here, no separator), still shows its pages, and their links still act.
TEST_P(VentanaDetalle, ShowsThePagesOfAWorkFolderWhoseNameLooksLikeAnAddress) {
    for (const char* nombre : {"/h#x?%41", "/b\\x"}) {
        SCOPED_TRACE(nombre);
        ruteados.clear();
        const QString carpeta = QDir::cleanPath(CarpetaDePrueba()) + nombre;
        qputenv("LUMBRA_CARPETA_TRABAJO", carpeta.toUtf8());
        FrmConsCpteVtasDetalle& w = Abrir("FC", "0001", "00001234", "A", true);
        EXPECT_EQ(w.ArchivoPagina(), carpeta + "/FrmConsCpteVtasDetalle.htm");
        EXPECT_EQ(w.wbExplorer()->ArchivoActual(), w.ArchivoPagina());
        // The previous round's link may still end a load of its own after
        // this one began: the page is read once the browser holds it.
        QString t;
        Esperar([&] { return (t = TextoPagina(w)).contains("Factura - 000100001234 A"); }, 5000);
        prueba::EsperarTextos(t, {"Pérez <Juan> & Cía", "Factura - 000100001234 A"});

        Abrir("ZZ", "0001", "00000001", "A", true);
        prueba::ActivarPrimerEnlace(w, [&] { return !ruteados.isEmpty(); });
        ASSERT_FALSE(ruteados.isEmpty());
        EXPECT_EQ(ruteados[0].Tipo, TipoVinculo::Asiento);
        EXPECT_EQ(ruteados[0].TC, "ZZ");
    }
}

// A page file that cannot be written again: the writer's failure is put to
// the operator, and the window shows an empty page under the new caption,
// never the previous voucher's page.
TEST_P(VentanaDetalle, APageFileThatCannotBeRewrittenIsReportedAndNotShown) {
    FrmConsCpteVtasDetalle& w = Abrir("FC", "0001", "00001234", "A", true);
    const QString archivo = w.ArchivoPagina();
    ASSERT_TRUE(TextoPagina(w).contains("Factura - 000100001234 A"));
    if (!Inmutable(archivo, true)) GTEST_SKIP() << "the page file cannot be made unwritable here";
    struct Restaurar {
        QString archivo;
        ~Restaurar() { Inmutable(archivo, false); }
    } restaurar{archivo};
    const QStringList mensajes = MostrarSinPagina(w);
    EXPECT_EQ(mensajes.size(), 1) << mensajes.join(QLatin1Char('/')).toStdString();
    EXPECT_NE(w.wbExplorer()->ArchivoActual(), archivo);

    // Once the file can be written again, the next voucher shows.
    Inmutable(archivo, false);
    FrmConsCpteVtasDetalle& w2 = Abrir("OC", "0002", "00000010", "B", false);
    EXPECT_TRUE(TextoPagina(w2).contains("000200000010")) << TextoPagina(w2).toStdString();
}

// A work folder that cannot be made (a file stands where one of its folders
// should be): the window says why, once, in the words the linked windows
// use, and shows no page under the new caption, never the previous
// voucher's.
TEST_P(VentanaDetalle, AWorkFolderThatCannotBeMadeIsReportedOnceAndNoPageShows) {
    FrmConsCpteVtasDetalle& w = Abrir("FC", "0001", "00001234", "A", true);
    ASSERT_TRUE(TextoPagina(w).contains("Factura - 000100001234 A"));
    const QString archivo = QDir::cleanPath(CarpetaDePrueba()) + "/no-es-carpeta";
    {
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    }
    qputenv("LUMBRA_CARPETA_TRABAJO", (archivo + "/trabajo").toUtf8());
    const QStringList mensajes = MostrarSinPagina(w);
    ASSERT_EQ(mensajes.size(), 1) << mensajes.join(QLatin1Char('/')).toStdString();
    EXPECT_TRUE(mensajes[0].contains("No se pudo usar la carpeta de trabajo")) << mensajes[0].toStdString();
    EXPECT_TRUE(mensajes[0].contains(archivo)) << mensajes[0].toStdString();
    EXPECT_TRUE(w.wbExplorer()->ArchivoActual().isEmpty()) << w.wbExplorer()->ArchivoActual().toStdString();
}

TEST_P(VentanaDetalle, ResizeLaysOutTheBrowserUnlessMinimised) {
    FrmConsCpteVtasDetalle& w = Abrir("FC", "0001", "00001234", "A", true);
    const QRect g = prueba::RedimensionarNavegador(w, 800, 600);
    // minimised: the browser keeps its size
    w.setWindowState(Qt::WindowMinimized);
    QResizeEvent e(QSize(300, 200), w.size());
    QApplication::sendEvent(&w, &e);
    EXPECT_EQ(w.wbExplorer()->geometry(), g);
}

TEST_P(VentanaDetalle, PrintPreviewFromTheToolbar) {
    // a short page: one sheet to render
    FrmConsCpteVtasDetalle& w = Abrir("ZZ", "0001", "00000001", "A", true);
    const auto vista = prueba::CerrarVistaPreliminar();
    QWidget* boton = w.Toolbar1()->widgetForAction(w.Boton("VISTA_PRELIMINAR"));
    ASSERT_NE(boton, nullptr);
    QTest::mouseClick(boton, Qt::LeftButton);
    EXPECT_TRUE(vista->vista);
    EXPECT_GE(vista->paginas, 1);
    EXPECT_TRUE(w.wbExplorer()->UltimaImpresionCorrecta());
    EXPECT_TRUE(w.isVisible());
}

TEST_P(VentanaDetalle, FindTextFromTheToolbar) {
    FrmConsCpteVtasDetalle& w = Abrir("FC", "0001", "00001234", "A", true);
    auto* d = prueba::AbrirBuscarTexto(w);
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(prueba::BuscarEnDialogo(d, "Tornillo"));
    EXPECT_EQ(d->Coincidencias(), 1);
    d->Texto()->clear();
    ASSERT_TRUE(prueba::BuscarEnDialogo(d, "ADMIN"));
    EXPECT_EQ(d->Coincidencias(), 2);
    EXPECT_EQ(d->Resultado()->text(), "1 de 2");
}

TEST_P(VentanaDetalle, LinksAreCaughtAndOnlyOurOwnClicksAct) {
    FrmConsCpteVtasDetalle& w = Abrir("FC", "0001", "00001234", "A", true);
    const QString carpeta = "file://" + QDir::cleanPath(CarpetaDePrueba()) + "/";
    Navegador::Navegacion n;
    bool cancelar = false;

    // a voucher link clicked on our page: caught, cancelled, routed
    n.Url = carpeta + "_TC_CB_SUCURSAL_0001_NUMERO_00000077_LETRA_X";
    n.ClicEnlace = n.ClicEnPaginaPropia = true;
    w.wbExplorer_BeforeNavigate2(n, cancelar);
    EXPECT_TRUE(cancelar);
    ASSERT_EQ(ruteados.size(), 1);
    EXPECT_EQ(ruteados[0].Tipo, TipoVinculo::Comprobante);
    EXPECT_EQ(ruteados[0].TC, "CB");
    EXPECT_EQ(ruteados[0].Letra, "X");

    // the entry link
    n.Url = carpeta + "_VER_ASIENTOTC_FC_SUCURSAL_0001_NUMERO_00001234_LETRA_A";
    w.wbExplorer_BeforeNavigate2(n, cancelar);
    EXPECT_TRUE(cancelar);
    ASSERT_EQ(ruteados.size(), 2);
    EXPECT_EQ(ruteados[1].Tipo, TipoVinculo::Asiento);

    // the same address reached any other way: cancelled, nothing acts
    n.ClicEnPaginaPropia = false;
    w.wbExplorer_BeforeNavigate2(n, cancelar);
    EXPECT_TRUE(cancelar);
    EXPECT_EQ(ruteados.size(), 2);

    // our own page, or any address without markers, goes ahead
    n.Url = carpeta + "FrmConsCpteVtasDetalle.htm";
    n.ClicEnlace = n.ClicEnPaginaPropia = false;
    w.wbExplorer_BeforeNavigate2(n, cancelar);
    EXPECT_FALSE(cancelar);
}

TEST_P(VentanaDetalle, ActivatingTheEntryLinkOfThePageIsCaught) {
    // The page of a missing voucher has one link, the entry link: Tab to it
    // and Enter, as a person with the keyboard would.
    FrmConsCpteVtasDetalle& w = Abrir("ZZ", "0001", "00000001", "A", true);
    prueba::ActivarPrimerEnlace(w, [&] { return !ruteados.isEmpty(); });
    ASSERT_FALSE(ruteados.isEmpty());
    EXPECT_EQ(ruteados[0].Tipo, TipoVinculo::Asiento);
    EXPECT_EQ(ruteados[0].TC, "ZZ");
    EXPECT_EQ(ruteados[0].Sucursal, "0001");
    EXPECT_EQ(ruteados[0].Numero, "00000001");
    EXPECT_EQ(ruteados[0].Letra, "A");
    // the navigation was cancelled: the page stays
    QTest::qWait(300);
    EXPECT_EQ(w.wbExplorer()->Pagina()->url().path(), w.ArchivoPagina());
}

INSTANTIATE_TEST_SUITE_P(Motores, VentanaDetalle, ::testing::ValuesIn(prueba::Motores()),
                         prueba::NombreParametroMotor());

}  // namespace
