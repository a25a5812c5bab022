// The program ends with its last window: the main window and the detail
// windows it opens, closed in any order, by their buttons, their close box or
// Ctrl+Break, as a person closes them. First inside this test program, whose
// event loop stands for the program's (the loop must return 0 at the last
// close, and not before); then the program itself, started as the suite's
// menu starts it and used through the X server, which must end with status 0
// and leave its exit time in its access row.
#include "db/Demo.h"
#include "db/Esquema.h"
#include "db/Procedimientos.h"
#include "frame/ConexionVentana.h"
#include "frame/RegistraError.h"
#include "library/datos/clsDatos.h"
#include "library/grilla/GrillaFlex.h"
#include "pages/ui/FrmConsCpteVtasDetalle.h"
#include "pages/ui/MarcoDetalle.h"
#include "tests/app/ApoyoProceso.h"
#include "tests/support/BaseProceso.h"
#include "tests/support/TecladoX.h"
#include "tests/support/VentanaNavegador.h"
#include "tests/support/esperar.h"
#include "tests/support/soporte.h"
#include "workorders/busqueda/Carga.h"
#include "workorders/ui/FrmLumbra.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWebEngineView>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace lumbra;

namespace {

using apoyo::ClicEn;
using apoyo::VentanaDelProceso;
using prueba::Esperar;

// What the event loop returns when it was still running after a close that
// must not end the program.
constexpr int kSigue = 77;

QString CarpetaDePrueba() {
    static QTemporaryDir dir;
    return QDir::cleanPath(dir.path());
}

// The company database with a few work orders, their vouchers and entries.
void PrepararBase(clsDatos& b) {
    db::CrearEsquema(b);
    db::OpcionesDemo op;
    op.ordenes = 12;
    db::GenerarDemo(b, op);
}

// The windows on the screen (the program's and any other), dialogs included.
QList<QWidget*> VentanasVisibles() {
    QList<QWidget*> r;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isWindow() && !(w->windowType() == Qt::ToolTip || w->windowType() == Qt::Popup))
            r << w;
    return r;
}

QString Nombres(const QList<QWidget*>& ventanas) {
    QStringList n;
    for (QWidget* w : ventanas) n << w->objectName() + QStringLiteral(" \"") + w->windowTitle() + QLatin1Char('"');
    return n.join(QStringLiteral(", "));
}

// Makes `w` the active window, as a click on it would.
void Activar(QWidget* w) {
    w->raise();
    w->activateWindow();
    QApplication::setActiveWindow(w);
    QTest::qWait(20);
}

class FinDelPrograma : public prueba::BaseProcesoCon<Motor> {
protected:
    void SetUp() override {
        qputenv("LUMBRA_CARPETA_TRABAJO", (CarpetaDePrueba() + QStringLiteral("/trabajo")).toUtf8());
        qputenv("LUMBRA_INI_DIR", (CarpetaDePrueba() + QStringLiteral("/ini")).toUtf8());
        db::RegistrarProcedimientos();
        clsDatos& d = Datos();
        if (d.Conectado()) d.Desconectar();
        prueba::ConectarBasePreparada(d, GetParam(), QStringLiteral("fin-del-programa"), PrepararBase);
        if (HasFatalFailure()) return;
        // The windows find the connection made.
        conexion_ = EstablecerConexionVentana([] {});
        mensajes_ = EstablecerFuncionMensaje([](const QString& texto, int, const QString&) {
            ADD_FAILURE() << "message: " << texto.toStdString();
            return RespuestaAceptar;
        });
        // Another window on the screen would keep the program running.
        ASSERT_TRUE(VentanasVisibles().isEmpty()) << Nombres(VentanasVisibles()).toStdString();
    }
    void TearDown() override {
        Descartar();
        EstablecerFuncionMensaje(mensajes_);
        EstablecerConexionVentana(conexion_);
        if (Datos().Conectado()) Datos().Desconectar();
    }

    // Every window of the program goes, the hidden ones too.
    static void Descartar() {
        QList<QPointer<QWidget>> ventanas;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<FrmLumbra*>(w) || qobject_cast<MarcoDetalle*>(w)) ventanas << w;
        for (const QPointer<QWidget>& w : ventanas) delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The end of the application's event loop closes the connection, as it
    // does at the program's end: the next case connects again to the same
    // database.
    static void Reconectar() {
        clsDatos& d = Datos();
        if (d.Conectado()) return;
        QString cadena;
        d.Conectar(false, 3, cadena, true, true);
        ASSERT_TRUE(d.Conectado()) << d.UltimoErrorConexion().toStdString();
    }

    // The program's main window, loaded and shown as the program starts it.
    FrmLumbra* Principal() {
        FrmLumbra* v = FrmLumbra::Instancia();
        v->Cargar();
        v->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(v));
        return v;
    }

    // F2 on the first filter box, as typed.
    static void F2(FrmLumbra* v) {
        QLineEdit* caja = v->TxtFields[0];
        for (int intento = 0; intento < 5 && QApplication::focusWidget() != caja; ++intento) {
            Activar(v);
            caja->setFocus();
            QTest::qWait(20);
        }
        ASSERT_EQ(QApplication::focusWidget(), caja);
        QTest::keyClick(caja, Qt::Key_F2);
        // The rows are in, and the grid shows them with their columns' widths.
        VistaGrilla* vista = v->MSFlexGrid1;
        GrillaFlex& g = *vista->Grilla();
        ASSERT_TRUE(Esperar([&] {
            if (CargaEnCurso() || g.Rows() < 3) return false;
            const int id = v->ObtieneIndex(QStringLiteral("IdComprobante"));
            const QString numero = g.TextMatrix(1, id);
            if (numero.isEmpty() || vista->model()->data(g.index(g.FilaModelo(1), id)).toString() != numero)
                return false;
            for (int c = 0; c <= id; ++c) {
                const int ancho = g.ColWidth(c);
                if (ancho == 0 ? !vista->isColumnHidden(c)
                               : ancho > 0 && vista->columnWidth(c) != std::max(vista->PxX(ancho), 1))
                    return false;
            }
            return true;
        }));
    }

    // Where the first work order's number lies in the grid's viewport.
    static QPoint CeldaPrimeraOrden(FrmLumbra* v) {
        GrillaFlex& g = *v->MSFlexGrid1->Grilla();
        const int id = v->ObtieneIndex(QStringLiteral("IdComprobante"));
        EXPECT_LT(id, g.Cols());
        return v->MSFlexGrid1->visualRect(g.index(g.FilaModelo(1), id)).center();
    }

    // A double click on the first work order's number opens its voucher
    // window; returned once its page shows.
    static FrmConsCpteVtasDetalle* AbrirOrden(FrmLumbra* v) {
        QWidget* grilla = v->MSFlexGrid1->viewport();
        auto abierta = [] {
            return FrmConsCpteVtasDetalle::HayPredeterminada() && FrmConsCpteVtasDetalle::Predeterminada().isVisible();
        };
        for (int intento = 0; intento < 3 && !abierta(); ++intento) {
            Activar(v);
            const QPoint p = CeldaPrimeraOrden(v);
            QTest::mouseClick(grilla, Qt::LeftButton, {}, p);
            QTest::mouseDClick(grilla, Qt::LeftButton, {}, p);
            Esperar(abierta, 3000);
        }
        EXPECT_TRUE(abierta());
        if (!FrmConsCpteVtasDetalle::HayPredeterminada()) return nullptr;
        FrmConsCpteVtasDetalle* d = &FrmConsCpteVtasDetalle::Predeterminada();
        EXPECT_TRUE(d->windowTitle().startsWith(QStringLiteral("Detalle del Comprobante OT ")))
            << d->windowTitle().toStdString();
        EXPECT_TRUE(Esperar([d] { return PaginaMostrada(*d); }));
        return d;
    }

    static bool PaginaMostrada(MarcoDetalle& w) {
        QString texto;
        bool listo = false;
        w.wbExplorer()->TextoPagina([&](const QString& t) {
            texto = t;
            listo = true;
        });
        Esperar([&] { return listo; }, 2000);
        return !texto.isEmpty();
    }

    // The first link of the detail window's page, followed with the keyboard,
    // opens a linked window; returned once its page shows.
    static MarcoDetalle* AbrirVinculada(FrmConsCpteVtasDetalle* d) {
        MarcoDetalle* vinculada = nullptr;
        prueba::ActivarPrimerEnlace(*d, [&] {
            for (QWidget* w : VentanasVisibles())
                if (auto* m = qobject_cast<MarcoDetalle*>(w); m && m != d) vinculada = m;
            return vinculada != nullptr;
        });
        EXPECT_NE(vinculada, nullptr);
        if (vinculada) {
            EXPECT_TRUE(Esperar([vinculada] { return PaginaMostrada(*vinculada); }));
        }
        return vinculada;
    }

    // "Salir" of a detail window's toolbar, clicked.
    static void Salir(MarcoDetalle* w) {
        QWidget* boton = w->Toolbar1()->widgetForAction(w->Boton(QStringLiteral("SALIR")));
        ASSERT_NE(boton, nullptr);
        ASSERT_TRUE(boton->isVisible());
        QTest::mouseClick(boton, Qt::LeftButton);
    }

    // Ctrl+Break with the focus in the window's page.
    static void CtrlBreak(MarcoDetalle* w) {
        QPointer<MarcoDetalle> p(w);
        for (int intento = 0; intento < 5 && p && p->isVisible(); ++intento) {
            Activar(p);
            QWidget* pagina = p->wbExplorer()->Vista()->focusProxy();
            if (!pagina) continue;
            pagina->setFocus();
            QTest::qWait(20);
            if (QApplication::focusWidget() == pagina) QTest::keyClick(pagina, Qt::Key_Pause, Qt::ControlModifier);
        }
        EXPECT_TRUE(!p || !p->isVisible());
    }

    // The window system's close (the close box).
    static void CajaDeCierre(QWidget* w) { QCoreApplication::postEvent(w->windowHandle(), new QCloseEvent()); }

    // Runs `paso` inside the application's event loop, as the program runs
    // its windows; returns what the loop returned, or kSigue when it still
    // ran `ms` milliseconds after the step.
    static int EnElBucle(const std::function<void()>& paso, int ms) {
        QTimer vigia;
        vigia.setSingleShot(true);
        QObject::connect(&vigia, &QTimer::timeout, [] { QCoreApplication::exit(kSigue); });
        QTimer::singleShot(0, [&] {
            paso();
            vigia.start(ms);
        });
        return QApplication::exec();
    }

    // The program itself, started as a process and used through the X
    // server (below).
    void UsarElPrograma(bool ocultarVinculada);

    FuncionConectarVentana conexion_;
    FuncionMensaje mensajes_;
};

enum class Cierre { Cerrar, SalirDetalle, CtrlBreakDetalle, CajaDetalle, SalirVinculada, CtrlBreakVinculada };

TEST_P(FinDelPrograma, ElProgramaTerminaConSuUltimaVentana) {
    const struct {
        const char* nombre;
        bool vinculada;  // a linked window is opened from the voucher page
        std::vector<Cierre> cierres;
    } casos[] = {
        {"Cerrar, then Salir", false, {Cierre::Cerrar, Cierre::SalirDetalle}},
        {"Cerrar, then Ctrl+Break", false, {Cierre::Cerrar, Cierre::CtrlBreakDetalle}},
        {"Cerrar, then the close box", false, {Cierre::Cerrar, Cierre::CajaDetalle}},
        {"Salir, then Cerrar", false, {Cierre::SalirDetalle, Cierre::Cerrar}},
        {"Cerrar, Salir, then Ctrl+Break on a linked window",
         true,
         {Cierre::Cerrar, Cierre::SalirDetalle, Cierre::CtrlBreakVinculada}},
        {"Ctrl+Break, Cerrar, then Salir on a linked window",
         true,
         {Cierre::CtrlBreakDetalle, Cierre::Cerrar, Cierre::SalirVinculada}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Reconectar();
        if (HasFatalFailure()) return;
        FrmLumbra* v = Principal();
        F2(v);
        if (HasFatalFailure()) return;
        QPointer<FrmConsCpteVtasDetalle> detalle(AbrirOrden(v));
        ASSERT_TRUE(detalle);
        QPointer<MarcoDetalle> vinculada(c.vinculada ? AbrirVinculada(detalle) : nullptr);
        if (c.vinculada) { ASSERT_TRUE(vinculada); }

        for (size_t i = 0; i < c.cierres.size(); ++i) {
            const bool ultima = i + 1 == c.cierres.size();
            const int estado = EnElBucle(
                [&] {
                    switch (c.cierres[i]) {
                        case Cierre::Cerrar:
                            Activar(v);
                            QTest::mouseClick(v->CmdCancelar, Qt::LeftButton);
                            break;
                        case Cierre::SalirDetalle: Salir(detalle); break;
                        case Cierre::CtrlBreakDetalle: CtrlBreak(detalle); break;
                        case Cierre::CajaDetalle: CajaDeCierre(detalle); break;
                        case Cierre::SalirVinculada: Salir(vinculada); break;
                        case Cierre::CtrlBreakVinculada: CtrlBreak(vinculada); break;
                    }
                },
                ultima ? 20000 : 150);
            if (ultima)
                EXPECT_EQ(estado, 0) << "the program did not end with its last window; left: "
                                     << Nombres(VentanasVisibles()).toStdString();
            else
                EXPECT_EQ(estado, kSigue) << "the program ended after close " << i + 1 << " with "
                                          << Nombres(VentanasVisibles()).toStdString() << " on the screen";
        }
        EXPECT_TRUE(VentanasVisibles().isEmpty()) << Nombres(VentanasVisibles()).toStdString();
        Descartar();
    }
}

// ---------------------------------------------------------------------------
// The program itself

struct FilaAcceso {
    qint64 id = 0;
    QVariant egreso;
};

QList<FilaAcceso> FilasAcceso() {
    QList<FilaAcceso> r;
    RecordsetPtr rs = Datos().AbrirRecordset(QStringLiteral("SELECT ID, EGRESO FROM Control_Acceso ORDER BY ID"));
    for (; rs && !rs->Eof(); rs->MoveNext()) r << FilaAcceso{(*rs)["ID"].toLongLong(), (*rs)["EGRESO"]};
    return r;
}

// The reported order on the real program: F2, a double click on a work
// order, "Cerrar" on the main window (the program goes on: the voucher
// window is open), "Salir" on the voucher window. With `ocultarVinculada` a
// linked window is opened from the voucher page first and hidden by
// Ctrl+Break, which leaves it loaded. The places of the cell, the page and
// the buttons are taken from the same windows made here first, on the same
// screen and data.
void FinDelPrograma::UsarElPrograma(bool ocultarVinculada) {
    ASSERT_TRUE(prueba::HayXdotool()) << "xdotool is missing: scripts/paquetes.sh installs it";
    const QString programa = QCoreApplication::applicationDirPath() + QStringLiteral("/lumbra");
    ASSERT_TRUE(QFileInfo(programa).isExecutable()) << programa.toStdString();

    QPoint celda, cerrar, salir, pagina;
    {
        FrmLumbra* v = Principal();
        F2(v);
        if (HasFatalFailure()) return;
        celda = v->MSFlexGrid1->viewport()->mapTo(v, CeldaPrimeraOrden(v));
        cerrar = v->CmdCancelar->mapTo(v, v->CmdCancelar->rect().center());
        FrmConsCpteVtasDetalle* d = AbrirOrden(v);
        ASSERT_NE(d, nullptr);
        QWidget* boton = d->Toolbar1()->widgetForAction(d->Boton(QStringLiteral("SALIR")));
        salir = boton->mapTo(d, boton->rect().center());
        pagina = d->wbExplorer()->mapTo(d, QPoint(4, 4));  // the page's margin, no link
        Descartar();
        QTest::qWait(100);
    }
    const qint64 ultimaAntes = FilasAcceso().isEmpty() ? 0 : FilasAcceso().last().id;

    QProcess p;
    QProcessEnvironment e = apoyo::EntornoDelPrograma();
    e.insert(QStringLiteral("LUMBRA_CARPETA_TRABAJO"), CarpetaDePrueba() + QStringLiteral("/programa"));
    ASSERT_TRUE(apoyo::Arrancar(p, programa, {apoyo::ParametrosDelMenu(Datos())}, e));
    apoyo::TerminarAlSalir terminar{p};
    const qint64 pid = p.processId();

    const QString principal = apoyo::BuscarEnLaPrincipal(p);
    ASSERT_FALSE(principal.isEmpty()) << "the main window did not show\n" << p.readAll().toStdString();
    QString detalle;
    for (int intento = 0; intento < 20 && detalle.isEmpty(); ++intento) {
        QTest::qWait(200);
        ClicEn(principal, celda, 2);
        detalle = VentanaDelProceso(p.processId(), QStringLiteral("^Detalle del Comprobante OT "), 1000);
    }
    ASSERT_FALSE(detalle.isEmpty()) << "no voucher window opened\n" << p.readAll().toStdString();
    QTest::qWait(500);  // its page loads
    auto visibles = [&] {
        return prueba::Xdotool({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                                QStringLiteral("--pid"), QString::number(p.processId()), QStringLiteral("--name"),
                                QStringLiteral(".")})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    };
    if (ocultarVinculada) {
        // The page's first link, followed with the keyboard.
        QString vinculada;
        for (int intento = 0; intento < 5 && vinculada.isEmpty(); ++intento) {
            ClicEn(detalle, pagina);
            QTest::qWait(200);
            prueba::Xdotool({QStringLiteral("key"), QStringLiteral("Tab")});
            QTest::qWait(200);
            prueba::Xdotool({QStringLiteral("key"), QStringLiteral("Return")});
            Esperar(
                [&] {
                    for (const QString& id : visibles())
                        if (id != principal && id != detalle) vinculada = id;
                    return !vinculada.isEmpty();
                },
                3000);
        }
        ASSERT_FALSE(vinculada.isEmpty()) << "no linked window opened\n" << p.readAll().toStdString();
        QTest::qWait(500);  // its page loads
        prueba::Xdotool({QStringLiteral("windowfocus"), vinculada});
        QTest::qWait(100);
        prueba::Xdotool({QStringLiteral("key"), QStringLiteral("ctrl+Pause")});
        ASSERT_TRUE(Esperar([&] { return !visibles().contains(vinculada); }, 10000))
            << "Ctrl+Break did not hide the linked window\n"
            << p.readAll().toStdString();
    }

    prueba::Xdotool({QStringLiteral("windowraise"), principal});
    QTest::qWait(100);
    ClicEn(principal, cerrar);
    ASSERT_FALSE(p.waitForFinished(1000)) << "the program ended with its voucher window open";
    // Only the voucher window is left on the screen.
    EXPECT_EQ(visibles(), QStringList{detalle});

    ClicEn(detalle, salir);
    const bool terminado = p.waitForFinished(20000);
    const std::string salida = p.readAll().toStdString();
    ASSERT_TRUE(terminado) << "the program did not end with its last window\n" << salida;
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << salida;
    EXPECT_EQ(p.exitCode(), 0) << salida;
    EXPECT_TRUE(apoyo::EntornoIntacto(pid));
    // Every window went before the program's end, the hidden ones too: the
    // browser's pages before the browser's profile.
    EXPECT_EQ(salida.find("still not deleted"), std::string::npos) << salida;

    // One row for each window loaded; the last one written has its exit time.
    QList<FilaAcceso> filas;
    for (const FilaAcceso& f : FilasAcceso())
        if (f.id > ultimaAntes) filas << f;
    ASSERT_GE(filas.size(), 2);
    static const QRegularExpression hora(QStringLiteral("^\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d$"));
    EXPECT_TRUE(hora.match(filas.last().egreso.toString()).hasMatch()) << filas.last().egreso.toString().toStdString();
    for (int i = 0; i + 1 < filas.size(); ++i) EXPECT_TRUE(filas[i].egreso.isNull()) << i;
}

TEST_P(FinDelPrograma, ElProgramaCerradoDesdeSuVentanaDeDetalleTerminaConEstadoCero) { UsarElPrograma(false); }

// A linked window hidden by Ctrl+Break stays loaded until the program ends,
// and is freed then.
TEST_P(FinDelPrograma, UnaVentanaVinculadaOcultaPorCtrlBreakSeLiberaAlTerminar) { UsarElPrograma(true); }

INSTANTIATE_TEST_SUITE_P(Motores, FinDelPrograma, ::testing::ValuesIn(prueba::Motores()),
                         prueba::NombreParametroMotor());

}  // namespace
