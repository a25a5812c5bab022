// The detail windows of the linked pages under Xvfb: a link clicked in each
// window kind opens the window its route names (a new one per click, or the
// one shared window) with the Mostrar arguments of the route; the frame's
// toolbar and keys; the account-detail window's account links and mail
// button. Page writers are replaced by fakes that record their arguments and
// write a small page with links.
#include "frame/MenuExes.h"
#include "frame/RegistraError.h"
#include "library/base/Regional.h"
#include "library/datos/clsDatos.h"
#include "pages/MarcoPagina.h"
#include "pages/VinculoPagina.h"
#include "pages/ui/FrmConsCpteVtasDetalle.h"
#include "pages/ui/FrmControlDiferenciasCBTECTABLE.h"
#include "pages/ui/FrmControlDiferenciasCBTEDetalle.h"
#include "pages/ui/FrmControlDiferenciasPopUp.h"
#include "pages/ui/FrmControlDiferenciasRECIBODetalle.h"
#include "pages/ui/FrmControlDiferenciasTCSTOCK.h"
#include "tests/pages/apoyo/BaseDetalle.h"
#include "tests/support/BaseProceso.h"
#include "tests/support/VentanaNavegador.h"
#include "tests/support/soporte.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QWebEngineView>
#include "tests/support/esperar.h"

using namespace lumbra;

namespace {

using prueba::Esperar;

QString Carpeta() {
    static QTemporaryDir dir;
    return QDir::cleanPath(dir.path());
}

// One call of a page writer: the window class and Mostrar's arguments.
struct Escritura {
    QString ventana;
    QStringList argumentos;
};

template <class W>
QList<W*> Abiertas() {
    QList<W*> l;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<W*>(w); v && v->isVisible()) l << v;
    return l;
}

int VentanasAbiertas() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<MarcoDetalle*>(w) && w->isVisible()) ++n;
    return n;
}

QString B(bool v) { return v ? QStringLiteral("True") : QStringLiteral("False"); }

class Vinculos : public prueba::BaseProcesoCon<Motor> {
protected:
    void SetUp() override {
        prueba_paginas::ConectarConComprobantes(GetParam(), Carpeta());
        ASSERT_FALSE(HasFatalFailure());
        anterior_ = EstablecerFuncionMensaje([this](const QString& texto, int, const QString&) {
            mensajes << texto;
            if (!esperarMensajes) ADD_FAILURE() << "message: " << texto.toStdString();
            return RespuestaAbortar;
        });
        // The windows' own writers, put back after the test.
        reales_ = {FrmControlDiferenciasRECIBODetalle::Escritor, FrmControlDiferenciasCBTECTABLE::Escritor,
                   FrmControlDiferenciasCBTEDetalle::Escritor, FrmControlDiferenciasTCSTOCK::Escritor};
        // Each writer records its call and writes a page with the links the
        // test gives it.
        FrmControlDiferenciasRECIBODetalle::Escritor = [this](const QString& a, const QString& tc, const QString& s,
                                                              const QString& n, const QString& l, bool v,
                                                              const clsCtrlDiff_HTM& m) {
            Escribir(a, m, {"RECIBO", tc, s, n, l, B(v)});
        };
        FrmControlDiferenciasCBTECTABLE::Escritor = [this](const QString& a, const QString& tc, const QString& s,
                                                           const QString& n, const QString& l, const QString& c,
                                                           const clsCtrlDiff_HTM& m) {
            Escribir(a, m, {"CBTECTABLE", tc, s, n, l, c});
        };
        FrmControlDiferenciasCBTEDetalle::Escritor = [this](const QString& a, const QString& tc, const QString& s,
                                                            const QString& n, const QString& l, bool v,
                                                            const QString& c, const clsCtrlDiff_HTM& m) {
            Escribir(a, m, {"CBTEDetalle", tc, s, n, l, B(v), c});
        };
        FrmControlDiferenciasTCSTOCK::Escritor = [this](const QString& a, const QString& tc, const QString& s,
                                                        const QString& n, const QString& l, bool v,
                                                        const clsCtrlDiff_HTM& m) {
            Escribir(a, m, {"TCSTOCK", tc, s, n, l, B(v)});
        };
    }

    void TearDown() override {
        PonerEscritoresReales();
        FrmControlDiferenciasPopUp::Escritor = {};
        FrmControlDiferenciasPopUp::EnviarMailEspecial = {};
        // (deleting a window also deletes top-level widgets it owns)
        QList<QPointer<MarcoDetalle>> ventanas;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<MarcoDetalle*>(w)) ventanas << v;
        for (const auto& v : ventanas) delete v.data();
        QTest::qWait(20);
        EstablecerFuncionMensaje(anterior_);
        Datos().Desconectar();
    }

    void Escribir(const QString& archivo, const clsCtrlDiff_HTM& marco, const QStringList& llamada) {
        escrituras << Escritura{llamada.first(), llamada.mid(1)};
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QString pagina = marco.getCabeceraHTML(QStringLiteral("BSC001CBTEdetalle")) + QStringLiteral("\r\n");
        for (const QString& d : enlaces)
            pagina += QStringLiteral("<A HREF=") + d + QStringLiteral(">enlace</A><br>\r\n");
        pagina += QStringLiteral("</body></html>\r\n");
        f.write(pagina.toLatin1());
    }

    // A click on a link of the window's own page.
    bool Clic(MarcoDetalle& w, const QString& direccion) {
        Navegador::Navegacion n;
        n.Url = QStringLiteral("file://") + Carpeta() + QStringLiteral("/") + direccion;
        n.ClicEnlace = n.ClicEnPaginaPropia = true;
        bool cancelar = false;
        w.wbExplorer_BeforeNavigate2(n, cancelar);
        return cancelar;
    }

    // Shows a window the way a route does, and waits for its page.
    template <class W, class... Args>
    W& Abrir(W& w, Args&&... args) {
        QSignalSpy carga(w.wbExplorer(), &Navegador::CargaTerminada);
        w.Mostrar(std::forward<Args>(args)...);
        w.Show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        EXPECT_TRUE(Esperar([&] { return carga.count() > 0; }));
        return w;
    }

    void PonerEscritoresReales() {
        FrmControlDiferenciasRECIBODetalle::Escritor = reales_.recibo;
        FrmControlDiferenciasCBTECTABLE::Escritor = reales_.contable;
        FrmControlDiferenciasCBTEDetalle::Escritor = reales_.comprobante;
        FrmControlDiferenciasTCSTOCK::Escritor = reales_.stock;
    }

    struct Reales {
        FrmControlDiferenciasRECIBODetalle::FuncionEscritor recibo;
        FrmControlDiferenciasCBTECTABLE::FuncionEscritor contable;
        FrmControlDiferenciasCBTEDetalle::FuncionEscritor comprobante;
        FrmControlDiferenciasTCSTOCK::FuncionEscritor stock;
    } reales_;
    QList<Escritura> escrituras;
    QStringList enlaces;
    QStringList mensajes;
    bool esperarMensajes = false;
    FuncionMensaje anterior_;
};

const QString kSuc = QStringLiteral("0001"), kNum = QStringLiteral("00001234");

TEST_P(Vinculos, VoucherDetailWindowOpensNewWindowsAndTheSharedEntryWindow) {
    FrmConsCpteVtasDetalle& w = FrmConsCpteVtasDetalle::Predeterminada();
    w.Mostrar("FC", kSuc, kNum, "A", true);
    w.Show();

    // the same sales link twice: two voucher windows, each a sale with account ""
    EXPECT_TRUE(Clic(w, DireccionComprobante("FC", kSuc, kNum, "A")));
    EXPECT_TRUE(Clic(w, DireccionComprobante("FC", kSuc, kNum, "A")));
    auto comprobantes = Abiertas<FrmControlDiferenciasCBTEDetalle>();
    ASSERT_EQ(comprobantes.size(), 2);
    EXPECT_NE(comprobantes[0], comprobantes[1]);
    EXPECT_FALSE(FrmControlDiferenciasCBTEDetalle::HayPredeterminada());
    for (auto* c : comprobantes) {
        EXPECT_EQ(c->windowTitle(), "Detalle del Comprobante FC 000100001234A");
        EXPECT_EQ(c->ArchivoPagina(), Carpeta() + "/FrmControlDiferenciasCBTEDetalle.htm");
    }
    ASSERT_EQ(escrituras.size(), 2);
    EXPECT_EQ(escrituras[1].ventana, "CBTEDetalle");
    EXPECT_EQ(escrituras[1].argumentos, QStringList({"FC", kSuc, kNum, "A", "True", ""}));
    EXPECT_TRUE(QFile::exists(Carpeta() + "/Style_CtrlDIFF.css"));

    // a work order is a sale here; a purchase order a purchase
    EXPECT_TRUE(Clic(w, DireccionComprobante("OT", kSuc, "00000200", "A")));
    EXPECT_EQ(escrituras.last().argumentos, QStringList({"OT", kSuc, "00000200", "A", "True", ""}));
    EXPECT_TRUE(Clic(w, DireccionComprobante("oc", "0002", "00000010", "B")));
    EXPECT_EQ(escrituras.last().argumentos, QStringList({"oc", "0002", "00000010", "B", "False", ""}));
    EXPECT_EQ(Abiertas<FrmControlDiferenciasCBTEDetalle>().size(), 4);

    // stock receiving report and payment: new windows, both as sales
    EXPECT_TRUE(Clic(w, DireccionComprobante("IR", kSuc, "00000005", "R")));
    EXPECT_EQ(escrituras.last().ventana, "TCSTOCK");
    EXPECT_EQ(escrituras.last().argumentos, QStringList({"IR", kSuc, "00000005", "R", "True"}));
    EXPECT_EQ(Abiertas<FrmControlDiferenciasTCSTOCK>().size(), 1);
    EXPECT_TRUE(Clic(w, DireccionComprobante("PG", kSuc, "00000009", "X")));
    EXPECT_EQ(escrituras.last().ventana, "RECIBO");
    EXPECT_EQ(escrituras.last().argumentos, QStringList({"PG", kSuc, "00000009", "X", "True"}));
    ASSERT_EQ(Abiertas<FrmControlDiferenciasRECIBODetalle>().size(), 1);
    EXPECT_EQ(Abiertas<FrmControlDiferenciasRECIBODetalle>()[0]->windowTitle(), "Detalle de PG 000100000009X");

    // NCPE and two entry links: one shared entry window showing the last one
    EXPECT_TRUE(Clic(w, DireccionComprobante("NCPE", kSuc, "00000003", "A")));
    EXPECT_EQ(escrituras.last().argumentos, QStringList({"NCPE", kSuc, "00000003", "A", ""}));
    EXPECT_TRUE(Clic(w, DireccionAsiento("FC", kSuc, kNum, "A")));
    EXPECT_TRUE(Clic(w, DireccionAsiento("OC", "0002", "00000010", "B")));
    ASSERT_EQ(Abiertas<FrmControlDiferenciasCBTECTABLE>().size(), 1);
    ASSERT_TRUE(FrmControlDiferenciasCBTECTABLE::HayPredeterminada());
    EXPECT_EQ(Abiertas<FrmControlDiferenciasCBTECTABLE>()[0], &FrmControlDiferenciasCBTECTABLE::Predeterminada());
    EXPECT_EQ(FrmControlDiferenciasCBTECTABLE::Predeterminada().windowTitle(),
              "Detalle del Comprobante Contable OC 000200000010B");
    EXPECT_EQ(escrituras.last().ventana, "CBTECTABLE");
    EXPECT_EQ(escrituras.last().argumentos, QStringList({"OC", "0002", "00000010", "B", ""}));

    // a type in no group, and a link not clicked on our page: nothing opens
    const int antes = VentanasAbiertas();
    const int escritas = escrituras.size();
    EXPECT_TRUE(Clic(w, DireccionComprobante("ZZZ", kSuc, kNum, "A")));
    Navegador::Navegacion ajena;
    ajena.Url = "file://" + Carpeta() + "/" + DireccionComprobante("FC", kSuc, kNum, "A");
    bool cancelar = false;
    w.wbExplorer_BeforeNavigate2(ajena, cancelar);
    EXPECT_TRUE(cancelar);
    EXPECT_EQ(VentanasAbiertas(), antes);
    EXPECT_EQ(escrituras.size(), escritas);
    // the window's own page goes ahead
    EXPECT_FALSE(Clic(w, "FrmConsCpteVtasDetalle.htm"));
}

// With the windows' own page writers: the links of a sale's page open the
// receipt that applies to it and the sale's entry, each showing its page.
TEST_P(Vinculos, LinksOfARealPageOpenRealPages) {
    PonerEscritoresReales();
    ASSERT_TRUE(FrmControlDiferenciasRECIBODetalle::Escritor);
    FrmConsCpteVtasDetalle& w = FrmConsCpteVtasDetalle::Predeterminada();
    w.Mostrar("FC", kSuc, kNum, "A", true);
    w.Show();
    auto leer = [](const QString& archivo) {
        QFile f(archivo);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    };
    const QString pagina = leer(w.ArchivoPagina());
    const QString recibo = DireccionComprobante("CB", kSuc, "00000077", "X");
    ASSERT_TRUE(pagina.contains("<A HREF=" + recibo + ">")) << pagina.toStdString();
    EXPECT_TRUE(Clic(w, recibo));
    auto recibos = Abiertas<FrmControlDiferenciasRECIBODetalle>();
    ASSERT_EQ(recibos.size(), 1);
    const QString paginaRecibo = leer(recibos[0]->ArchivoPagina());
    EXPECT_TRUE(paginaRecibo.contains("Style_CtrlDIFF.css"));
    EXPECT_TRUE(paginaRecibo.contains("000100001234A")) << "the applied invoice";
    EXPECT_TRUE(paginaRecibo.endsWith("</html>\r\n") || paginaRecibo.endsWith("</HTML>\r\n"))
        << paginaRecibo.right(200).toStdString();

    EXPECT_TRUE(Clic(w, DireccionAsiento("FC", kSuc, kNum, "A")));
    ASSERT_TRUE(FrmControlDiferenciasCBTECTABLE::HayPredeterminada());
    const QString paginaAsiento = leer(FrmControlDiferenciasCBTECTABLE::Predeterminada().ArchivoPagina());
    EXPECT_TRUE(paginaAsiento.contains("Style_CtrlDIFF.css"));
    EXPECT_TRUE(mensajes.isEmpty()) << mensajes.value(0).toStdString();
}

TEST_P(Vinculos, EntryLinkOfTheVoucherPageOpensTheEntryWindow) {
    // The page of a missing voucher has one link, the entry link.
    FrmConsCpteVtasDetalle& w = FrmConsCpteVtasDetalle::Predeterminada();
    QSignalSpy carga(w.wbExplorer(), &Navegador::CargaTerminada);
    w.Mostrar("ZZ", kSuc, "00000001", "A", true);
    w.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_TRUE(Esperar([&] { return carga.count() > 0; }));
    prueba::ActivarPrimerEnlace(w, [] { return FrmControlDiferenciasCBTECTABLE::HayPredeterminada(); });
    ASSERT_TRUE(FrmControlDiferenciasCBTECTABLE::HayPredeterminada());
    EXPECT_TRUE(FrmControlDiferenciasCBTECTABLE::Predeterminada().isVisible());
    ASSERT_EQ(escrituras.size(), 1);
    EXPECT_EQ(escrituras[0].argumentos, QStringList({"ZZ", kSuc, "00000001", "A", ""}));
    // the voucher page stays
    QTest::qWait(300);
    EXPECT_EQ(w.wbExplorer()->Pagina()->url().path(), w.ArchivoPagina());
}

TEST_P(Vinculos, VoucherWindowCarriesItsAccountOn) {
    enlaces = {DireccionComprobanteConCuenta("FCC", "0002", "00000010", "B", "P 01")};
    auto& w = Abrir(*new FrmControlDiferenciasCBTEDetalle(), "FC", kSuc, kNum, "A", true, "C001");
    EXPECT_EQ(w.windowTitle(), "Detalle del Comprobante FC 000100001234A");
    ASSERT_EQ(escrituras.size(), 1);
    EXPECT_EQ(escrituras[0].argumentos, QStringList({"FC", kSuc, kNum, "A", "True", "C001"}));

    // the page's link, activated from the keyboard: a new purchase voucher
    // window with the link's account (a blank in it survives the address)
    prueba::ActivarPrimerEnlace(w, [&] { return escrituras.size() > 1; });
    ASSERT_EQ(escrituras.size(), 2);
    EXPECT_EQ(escrituras[1].argumentos, QStringList({"FCC", "0002", "00000010", "B", "False", "P 01"}));
    EXPECT_EQ(Abiertas<FrmControlDiferenciasCBTEDetalle>().size(), 2);

    // one letter, whatever follows it; the entry link's account
    EXPECT_TRUE(Clic(w, DireccionComprobante("IR", kSuc, "00000005", "RZ")));
    EXPECT_EQ(escrituras.last().ventana, "TCSTOCK");
    EXPECT_EQ(escrituras.last().argumentos, QStringList({"IR", kSuc, "00000005", "R", "True"}));
    EXPECT_TRUE(Clic(w, DireccionAsientoConCuenta("FC", kSuc, kNum, "A", "C001")));
    EXPECT_EQ(escrituras.last().ventana, "CBTECTABLE");
    EXPECT_EQ(escrituras.last().argumentos, QStringList({"FC", kSuc, kNum, "A", "C001"}));
    EXPECT_TRUE(Clic(w, DireccionComprobanteConCuenta("CB", kSuc, "00000077", "X", "C001")));
    EXPECT_EQ(escrituras.last().ventana, "RECIBO");
    EXPECT_EQ(escrituras.last().argumentos, QStringList({"CB", kSuc, "00000077", "X", "True"}));
}

// An account holding "/" ("C/01") travels in the link's address as %2F; the
// link, activated from the keyboard, still opens its window with the
// account whole.
TEST_P(Vinculos, ALinkWhoseValueHoldsASlashOpensItsWindow) {
    enlaces = {DireccionComprobanteConCuenta("FCC", "0002", "00000010", "B", "C/01")};
    auto& w = Abrir(*new FrmControlDiferenciasCBTEDetalle(), "FC", kSuc, kNum, "A", true, "C/01");
    ASSERT_EQ(escrituras.size(), 1);
    prueba::ActivarPrimerEnlace(w, [&] { return escrituras.size() > 1; });
    ASSERT_EQ(escrituras.size(), 2);
    EXPECT_EQ(escrituras[1].ventana, "CBTEDetalle");
    EXPECT_EQ(escrituras[1].argumentos, QStringList({"FCC", "0002", "00000010", "B", "False", "C/01"}));
    EXPECT_EQ(Abiertas<FrmControlDiferenciasCBTEDetalle>().size(), 2);
}

// Every detail window opens wide enough for its whole toolbar: each button,
// "Salir" included, shows without the overflow menu. Later resizes follow
// the layout rules.
TEST_P(Vinculos, DetailWindowsOpenWithTheWholeToolbarInSight) {
    const QList<MarcoDetalle*> ventanas{
        &FrmConsCpteVtasDetalle::Predeterminada(), new FrmControlDiferenciasCBTEDetalle(),
        new FrmControlDiferenciasTCSTOCK(),        new FrmControlDiferenciasRECIBODetalle(),
        new FrmControlDiferenciasCBTECTABLE(),     new FrmControlDiferenciasPopUp()};
    for (MarcoDetalle* w : ventanas) {
        SCOPED_TRACE(w->objectName().toStdString());
        w->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        ASSERT_NO_FATAL_FAILURE(prueba::BarraEntera(w->Toolbar1()));
        // A later resize is the layout's: the browser takes the window's width.
        w->resize(500, 400);
        QTest::qWait(20);
        EXPECT_EQ(w->wbExplorer()->width(), 500);
        w->close();
    }
}

TEST_P(Vinculos, StockWindowOpensVouchersWithoutAccount) {
    auto& w = Abrir(*new FrmControlDiferenciasTCSTOCK(), "IR", kSuc, "00000005", "R", true);
    EXPECT_EQ(w.windowTitle(), "Detalle del Comprobante IR 000100000005R");
    EXPECT_EQ(w.ArchivoPagina(), Carpeta() + "/FrmControlDiferenciasTCSTOCK.htm");
    EXPECT_TRUE(Clic(w, DireccionComprobante("fc", kSuc, kNum, "A")));
    EXPECT_EQ(escrituras.last().argumentos, QStringList({"fc", kSuc, kNum, "A", "True", ""}));
    EXPECT_TRUE(Clic(w, DireccionComprobante("RMC", kSuc, kNum, "AB")));
    EXPECT_EQ(escrituras.last().argumentos, QStringList({"RMC", kSuc, kNum, "AB", "False", ""}));
    const int escritas = escrituras.size();
    EXPECT_TRUE(Clic(w, DireccionComprobante("OT", kSuc, kNum, "A")));
    EXPECT_TRUE(Clic(w, DireccionComprobante("IR", kSuc, kNum, "A")));
    EXPECT_EQ(escrituras.size(), escritas);
    EXPECT_TRUE(Clic(w, DireccionComprobante("NCPE", kSuc, "00000003", "A")));
    EXPECT_TRUE(Clic(w, DireccionAsiento("IR", kSuc, "00000005", "R")));
    EXPECT_EQ(Abiertas<FrmControlDiferenciasCBTECTABLE>().size(), 1);
    EXPECT_EQ(escrituras.last().argumentos, QStringList({"IR", kSuc, "00000005", "R", ""}));
    EXPECT_FALSE(Clic(w, "FrmControlDiferenciasTCSTOCK.htm"));
}

TEST_P(Vinculos, ReceiptWindowStartsTheArticleProgram) {
    struct Inicio {
        QString programa;
        QStringList argumentos;
    };
    QList<Inicio> inicios;
    const auto anteriorInicio = EstablecerIniciarPrograma([&](const QString& p, const QStringList& a, qint64* id) {
        inicios << Inicio{p, a};
        *id = 4321;
        return true;
    });
    QTemporaryDir actual;
    const QString carpetaAnterior = QDir::currentPath();
    QDir::setCurrent(actual.path());
    const QString programaAnterior = ProgramaArticulos();
    EstablecerProgramaArticulos("ArtPrueba");

    auto& w = Abrir(*new FrmControlDiferenciasRECIBODetalle(), "CB", kSuc, "00000077", "X", true);
    EXPECT_EQ(w.windowTitle(), "Detalle de CB 000100000077X");
    // no program in the current folder: cancelled, nothing starts
    EXPECT_TRUE(Clic(w, DireccionArticulo("TORN-10")));
    EXPECT_TRUE(inicios.isEmpty());
    QFile f(actual.filePath("ArtPrueba"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(Clic(w, DireccionArticulo("TORN-10")));
    ASSERT_EQ(inicios.size(), 1);
    EXPECT_TRUE(inicios[0].programa.endsWith("/ArtPrueba")) << inicios[0].programa.toStdString();
    ASSERT_GE(inicios[0].argumentos.size(), 2);
    EXPECT_EQ(inicios[0].argumentos[0], "@idarticulo=" + QString(18, ' ') + "TORN-10");
    EXPECT_TRUE(inicios[0].argumentos[1].contains("@dbname="));
    // a code that would add start-up parameters starts nothing
    EXPECT_TRUE(Clic(w, DireccionArticulo("X;@server=otro")));
    EXPECT_EQ(inicios.size(), 1);

    // vouchers without account, receipts, the entry window with ""
    EXPECT_TRUE(Clic(w, DireccionComprobante("FCC", "0002", "00000010", "BC")));
    EXPECT_EQ(escrituras.last().argumentos, QStringList({"FCC", "0002", "00000010", "BC", "False", ""}));
    EXPECT_TRUE(Clic(w, DireccionComprobante("CB", kSuc, "00000077", "X")));
    EXPECT_TRUE(Clic(w, DireccionComprobante("CB", kSuc, "00000077", "X")));
    EXPECT_EQ(Abiertas<FrmControlDiferenciasRECIBODetalle>().size(), 3);
    EXPECT_TRUE(Clic(w, DireccionAsiento("CB", kSuc, "00000077", "X")));
    EXPECT_EQ(escrituras.last().argumentos, QStringList({"CB", kSuc, "00000077", "X", ""}));

    EstablecerProgramaArticulos(programaAnterior);
    QDir::setCurrent(carpetaAnterior);
    EstablecerIniciarPrograma(anteriorInicio);
}

TEST_P(Vinculos, EntryWindowIsSharedAndLeavesEntryLinksToTheBrowser) {
    auto& w = Abrir(FrmControlDiferenciasCBTECTABLE::Predeterminada(), "NCPE", kSuc, "00000003", "A");
    EXPECT_EQ(escrituras.last().argumentos, QStringList({"NCPE", kSuc, "00000003", "A", ""}));
    EXPECT_EQ(w.windowTitle(), "Detalle del Comprobante Contable NCPE 000100000003A");
    EXPECT_TRUE(Clic(w, DireccionComprobante("CB", kSuc, "00000077", "X")));
    EXPECT_EQ(escrituras.last().ventana, "RECIBO");
    EXPECT_FALSE(Clic(w, DireccionAsiento("FC", kSuc, kNum, "A")));
    // "salir" in any case closes the window and the next user gets a new one
    w.Toolbar1_ButtonClick("salir");
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(FrmControlDiferenciasCBTECTABLE::HayPredeterminada());
}

TEST_P(Vinculos, AccountDetailWindowRoutesToSharedWindowsAndMailsItsPage) {
    FrmControlDiferenciasPopUp& w = FrmControlDiferenciasPopUp::Predeterminada();
    // no writer: the file at the page path is shown as it is
    const QString pagina = Carpeta() + "/FrmControlDiferenciasPopUp.htm";
    {
        QFile f(pagina);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("<html><body>cuenta de prueba</body></html>");
    }
    Abrir(w, QString("listado.htm"), QVariant("Titulo"), QString("C001"), QVariant(true), QString("01/01/2026"),
          QString("31/01/2026"), qint16(2), QStringList{"   1"}, QStringList{}, true, QVariant(3));
    EXPECT_EQ(w.windowTitle(), "Detalle de cuenta");
    EXPECT_EQ(w.ArchivoPagina(), pagina);
    EXPECT_EQ(w.Argumentos().Cuenta, "C001");
    EXPECT_EQ(w.Argumentos().eTipoListado, 2);
    QFile f(pagina);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("<html><body>cuenta de prueba</body></html>"));

    // payments as purchases, receipts as sales, both in the one shared window
    EXPECT_TRUE(Clic(w, DireccionComprobante("PG", kSuc, "00000009", "X")));
    EXPECT_EQ(escrituras.last().argumentos, QStringList({"PG", kSuc, "00000009", "X", "False"}));
    EXPECT_TRUE(Clic(w, DireccionComprobante("CB", kSuc, "00000077", "X")));
    EXPECT_EQ(escrituras.last().argumentos, QStringList({"CB", kSuc, "00000077", "X", "True"}));
    ASSERT_EQ(Abiertas<FrmControlDiferenciasRECIBODetalle>().size(), 1);
    EXPECT_EQ(Abiertas<FrmControlDiferenciasRECIBODetalle>()[0], &FrmControlDiferenciasRECIBODetalle::Predeterminada());
    EXPECT_TRUE(Clic(w, DireccionComprobante("FC", kSuc, kNum, "A")));
    EXPECT_EQ(escrituras.last().argumentos, QStringList({"FC", kSuc, kNum, "A", "True", ""}));
    EXPECT_TRUE(FrmControlDiferenciasCBTEDetalle::HayPredeterminada());
    EXPECT_TRUE(Clic(w, DireccionComprobante("IR", kSuc, "00000005", "R")));
    EXPECT_EQ(escrituras.last().ventana, "CBTECTABLE");
    const int escritas = escrituras.size();
    EXPECT_TRUE(Clic(w, DireccionComprobante("VJ", kSuc, kNum, "A")));
    EXPECT_EQ(escrituras.size(), escritas);

    // account links: an existing account shows the page again, another does nothing
    prueba_paginas::Insertar(Datos(), "MA_CUENTAS", {{"Codigo", "O'Hara"}, {"Descripcion", "Apostrofo"}});
    QSignalSpy carga(w.wbExplorer(), &Navegador::CargaTerminada);
    EXPECT_TRUE(Clic(w, DireccionCuenta("9.9.99")));
    QTest::qWait(300);
    EXPECT_EQ(carga.count(), 0);
    EXPECT_TRUE(Clic(w, DireccionCuenta("O'Hara")));
    EXPECT_TRUE(Esperar([&] { return carga.count() > 0; }));
    EXPECT_EQ(escrituras.size(), escritas);

    // MAIL without a mail window does nothing; with one it gets the page
    FrmControlDiferenciasPopUp::EnviarMailEspecial = {};
    w.Toolbar1_ButtonClick("MAIL");
    QStringList correo;
    FrmControlDiferenciasPopUp::EnviarMailEspecial = [&](const QString& cuenta, const QString& archivo) {
        correo << cuenta << archivo;
    };
    w.Toolbar1_ButtonClick("mail");
    EXPECT_EQ(correo, QStringList({"", pagina}));
    EXPECT_TRUE(w.isVisible());
}

TEST_P(Vinculos, ToolbarAndKeysOfTheFrame) {
    auto* nueva = new FrmControlDiferenciasCBTEDetalle();
    Abrir(*nueva, "FC", kSuc, kNum, "A", true, "");
    QStringList claves;
    for (QAction* a : nueva->Toolbar1()->actions()) claves << a->objectName();
    EXPECT_EQ(claves,
              QStringList({"BUSCAR_TEXTO", "VISTA_PRELIMINAR", "IMPRIMIR", "IMPR_CFG", "MAIL", "CONSULTAR", "SALIR"}));
    // MAIL and CONSULTAR do nothing here
    nueva->Toolbar1_ButtonClick("MAIL");
    nueva->Toolbar1_ButtonClick("Consultar");
    EXPECT_TRUE(nueva->isVisible());

    // closing any window of the class forgets the shared one, which stays open
    auto& compartida = Abrir(FrmControlDiferenciasCBTEDetalle::Predeterminada(), "NC", kSuc, kNum, "A", true, "");
    QPointer<FrmControlDiferenciasCBTEDetalle> p(nueva);
    QTest::mouseClick(nueva->Toolbar1()->widgetForAction(nueva->Boton("SALIR")), Qt::LeftButton);
    EXPECT_FALSE(nueva->isVisible());
    EXPECT_FALSE(FrmControlDiferenciasCBTEDetalle::HayPredeterminada());
    EXPECT_TRUE(compartida.isVisible());
    EXPECT_TRUE(Esperar([&] { return p.isNull(); }));  // a closed window goes

    // Ctrl+Break hides the window and forgets it, but it is not unloaded
    QPointer<FrmControlDiferenciasCBTECTABLE> asiento(&FrmControlDiferenciasCBTECTABLE::Predeterminada());
    Abrir(*asiento, "NCPE", kSuc, "00000003", "A");
    asiento->Form_KeyDown(65, 0);
    EXPECT_TRUE(asiento->isVisible());
    for (int intento = 0; intento < 5 && asiento->isVisible(); ++intento) {
        asiento->activateWindow();
        QApplication::setActiveWindow(asiento);
        QTest::qWait(50);
        QTest::keyClick(asiento, Qt::Key_Pause, Qt::ControlModifier);
    }
    EXPECT_FALSE(asiento->isVisible());
    EXPECT_FALSE(FrmControlDiferenciasCBTECTABLE::HayPredeterminada());
    QTest::qWait(50);
    ASSERT_FALSE(asiento.isNull());
    // the next user of the shared window gets a new one
    EXPECT_NE(&FrmControlDiferenciasCBTECTABLE::Predeterminada(), asiento.data());
    delete asiento.data();

    // the close box closes a window
    auto* recibo = new FrmControlDiferenciasRECIBODetalle();
    Abrir(*recibo, "CB", kSuc, "00000077", "X", true);
    QPointer<FrmControlDiferenciasRECIBODetalle> r(recibo);
    EXPECT_TRUE(recibo->close());
    EXPECT_TRUE(Esperar([&] { return r.isNull(); }));

    // resize lays the browser out under the toolbar
    prueba::RedimensionarNavegador(compartida, 700, 500);
}

TEST_P(Vinculos, FindTextInALinkedWindow) {
    enlaces = {DireccionComprobante("FC", kSuc, kNum, "A")};
    auto& w = Abrir(*new FrmControlDiferenciasRECIBODetalle(), "CB", kSuc, "00000077", "X", true);
    auto* d = prueba::AbrirBuscarTexto(w);
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(prueba::BuscarEnDialogo(d, "enlace"));
    EXPECT_EQ(d->Coincidencias(), 1);
}

TEST_P(Vinculos, AFailedMostrarIsReportedAndTheWindowStillShows) {
    // A folder where the style sheet should go: the sheet cannot be written,
    // Mostrar stops before the page, the operator is told, the window shows.
    const QString hoja = Carpeta() + "/Style_CtrlDIFF.css";
    QFile::remove(hoja);
    ASSERT_TRUE(QDir().mkdir(hoja));
    esperarMensajes = true;
    FrmConsCpteVtasDetalle& w = FrmConsCpteVtasDetalle::Predeterminada();
    w.Mostrar("FC", kSuc, kNum, "A", true);
    // the voucher detail window passes failures over
    EXPECT_TRUE(Clic(w, DireccionComprobante("FC", kSuc, kNum, "A")));
    EXPECT_TRUE(mensajes.isEmpty());
    EXPECT_TRUE(escrituras.isEmpty());
    ASSERT_EQ(Abiertas<FrmControlDiferenciasCBTEDetalle>().size(), 1);
    // the linked windows put them to the operator
    auto* c = Abiertas<FrmControlDiferenciasCBTEDetalle>()[0];
    EXPECT_TRUE(Clic(*c, DireccionComprobanteConCuenta("FC", kSuc, kNum, "A", "")));
    EXPECT_EQ(mensajes.size(), 1);
    EXPECT_TRUE(escrituras.isEmpty());
    EXPECT_EQ(Abiertas<FrmControlDiferenciasCBTEDetalle>().size(), 2);
    QDir().rmdir(hoja);
}

INSTANTIATE_TEST_SUITE_P(Motores, Vinculos, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor());

}  // namespace
