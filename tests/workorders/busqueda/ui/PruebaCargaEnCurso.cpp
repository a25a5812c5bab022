// The main window while a search or an export runs, driven as a person would
// on a generated database: F2 pressed in a filter box, the close button, the
// window's close box, the abort button, a header click, F2 and the mode
// option while the workbook is written. The bulk read of the lookups that a
// search of every work order makes beside its query is held by the test
// (prueba::LecturaRetenida), so the rows written wait for it as long as the
// test needs: the load is surely running when the test acts.
//
// Each case ends with a sound grid or a window closed cleanly: a window is
// never freed while its load still runs (it closes after the load returned),
// and the program started as the real one ends with exit status 0.
#include "workorders/ui/FrmLumbra.h"

#include "db/Demo.h"
#include "db/Procedimientos.h"
#include "frame/ConexionVentana.h"
#include "frame/RegistraError.h"
#include "library/base/Regional.h"
#include "library/datos/clsDatos.h"
#include "library/grilla/GrillaFlex.h"
#include "library/ui/clsEspera.h"
#include "pages/ui/FrmConsCpteVtasDetalle.h"
#include "tests/support/BaseProceso.h"
#include "tests/support/LecturaRetenida.h"
#include "tests/support/Legible.h"
#include "tests/support/Retencion.h"
#include "tests/support/esperar.h"
#include "tests/support/soporte.h"
#include "tests/workorders/busqueda/ui/ApoyoLumbra.h"
#include "tests/workorders/exportar/LectorXlsx.h"
#include "workorders/busqueda/Carga.h"
#include "workorders/busqueda/LlenadoOrdenes.h"
#include "workorders/exportar/ExportarExcel.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>

using namespace lumbra;
using prueba_lumbra::TextoGrilla;

namespace {

using prueba::Esperar;

// Work orders of the generated database: enough for a full grid, few enough
// to be made in a moment. LUMBRA_ORDENES_CARGA sets another number (100,000
// for the size the office works with, to run the cases on it by hand).
long Ordenes() {
    bool ok = false;
    const long n = qEnvironmentVariable("LUMBRA_ORDENES_CARGA").toLong(&ok);
    return ok && n > 0 ? n : 300;
}

class VentanaEnCurso : public FrmLumbra {
protected:
    void PasoConfigurarBarraEstado() override {}
    void PasoAplicarSkin() override {}
    void PasoAsignarIcono() override {}
};

QString CarpetaTrabajo() {
    static QTemporaryDir dir;
    return QDir::cleanPath(dir.path());
}

// A press and a release that wait in the window's queue, as a person's click
// while the window is busy: the load takes them at its next turn.
void ClicPendiente(QWidget* w, QPoint p = QPoint(-1, -1)) {
    if (p.x() < 0) p = w->rect().center();
    const QPointF g = w->mapToGlobal(QPointF(p));
    QCoreApplication::postEvent(
        w, new QMouseEvent(QEvent::MouseButtonPress, QPointF(p), g, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(
        w, new QMouseEvent(QEvent::MouseButtonRelease, QPointF(p), g, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

// The window system's close (the close box): a close event for the window.
void CierreEnCola(QWidget* w) { QCoreApplication::postEvent(w->windowHandle(), new QCloseEvent()); }

// A key that waits in the queue for the widget that has the focus.
void TeclaEnCola(int tecla, const QString& texto = QString()) {
    QWidget* foco = QApplication::focusWidget();
    ASSERT_NE(foco, nullptr);
    QCoreApplication::postEvent(foco, new QKeyEvent(QEvent::KeyPress, tecla, Qt::NoModifier, texto));
    QCoreApplication::postEvent(foco, new QKeyEvent(QEvent::KeyRelease, tecla, Qt::NoModifier, texto));
}

// A click on the header of grid column `columna`, waiting in the queue.
void ClicEncabezadoEnCola(VistaGrilla* grilla, int columna) {
    QHeaderView* h = grilla->horizontalHeader();
    ClicPendiente(h->viewport(), QPoint(h->sectionViewportPosition(columna) + h->sectionSize(columna) / 2,
                                        h->viewport()->height() / 2));
}

// Runs `mirar` at every turn the window's events get (the loads serve them
// every few hundredths of a second) until it answers true.
class Vigia {
public:
    explicit Vigia(std::function<bool()> mirar) : mirar_(std::move(mirar)) {
        reloj_.setInterval(5);
        QObject::connect(&reloj_, &QTimer::timeout, [this] {
            if (mirar_()) reloj_.stop();
        });
        reloj_.start();
    }

private:
    std::function<bool()> mirar_;
    QTimer reloj_;
};

class TrabajoEnCurso : public prueba::BaseProcesoCon<Motor> {
protected:
    void SetUp() override {
        qputenv("LUMBRA_CARPETA_TRABAJO", CarpetaTrabajo().toUtf8());
        RestablecerRegional();
        db::RegistrarProcedimientos();
        clsDatos& d = Datos();
        if (d.Conectado()) d.Desconectar();
        prueba::ConectarBasePreparada(d, GetParam(), QStringLiteral("carga-en-curso"),
                                      [](clsDatos& b) { db::GenerarDatosBenchmark(b, Ordenes()); });
        if (HasFatalFailure()) return;
        conexion_ = EstablecerConexionVentana([] {});
        mensajes_ = EstablecerFuncionMensaje([this](const QString& texto, int, const QString&) {
            mensajes << texto;
            return RespuestaAceptar;
        });
        AbrirVentana();
    }
    // The window, made and shown again when a case closed the one there was.
    void AbrirVentana() {
        if (v) return;
        v = new VentanaEnCurso;
        v->Cargar();
        v->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(v));
    }
    void TearDown() override {
        delete v.data();
        if (FrmConsCpteVtasDetalle::HayPredeterminada()) delete &FrmConsCpteVtasDetalle::Predeterminada();
        EstablecerFuncionMensaje(mensajes_);
        EstablecerConexionVentana(conexion_);
        if (Datos().Conectado()) Datos().Desconectar();
    }

    GrillaFlex& Grilla() { return *v->MSFlexGrid1->Grilla(); }

    // F2 in the branch box, as pressed on the keyboard: the whole search runs
    // inside the key press. `antes` runs just before the key goes down.
    void F2(const std::function<void()>& antes = {}) {
        QLineEdit* caja = Caja("Sucursal_desde");
        ASSERT_TRUE(prueba_lumbra::Enfocar(*v, caja));
        if (antes) antes();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    }
    QLineEdit* Caja(const char* campo) { return prueba_lumbra::Caja(*v, campo); }
    int Columna(const char* encabezado) { return v->ObtieneIndex(QString::fromLatin1(encabezado)); }

    // A search of every work order whose rows wait for the held bulk read
    // when `accion` runs (once); the read goes on when `soltarTras` answers
    // true at a later turn. True when the search returned with the read
    // still held, that is without waiting for it.
    bool BuscarMientrasEsperan(prueba::LecturaRetenida& lectura, const std::function<void()>& accion,
                               const std::function<bool()>& soltarTras) {
        bool hecha = false;
        Vigia vigia([&] {
            if (!hecha) {
                if (!CargaEnCurso() || !lectura.Retenida() || Grilla().Rows() < 3) return false;
                hecha = true;
                accion();
                return false;
            }
            if (!soltarTras()) return false;
            lectura.Soltar();
            return true;
        });
        F2();
        EXPECT_TRUE(hecha) << "the rows never waited for the read";
        const bool retenida = lectura.Retenida();
        lectura.Soltar();
        return retenida;
    }

    QPointer<VentanaEnCurso> v;
    QStringList mensajes;
    FuncionConectarVentana conexion_;
    FuncionMensaje mensajes_;
};

// Closing the window while a search runs: with "&Cerrar", with the close box
// (the window system's close event), in both modes. The load stops at its
// next record as the abort button stops it; the window stays until the load
// has returned, then closes and goes.
TEST_P(TrabajoEnCurso, CerrarDuranteLaBusqueda) {
    struct Caso {
        const char* nombre;
        bool tiempoRespuesta;
        bool boton;
    };
    for (const Caso& caso : {Caso{"ordenes, Cerrar", false, true}, Caso{"ordenes, cuadro de cierre", false, false},
                             Caso{"tiempo de respuesta, cuadro de cierre", true, false}}) {
        SCOPED_TRACE(caso.nombre);
        ASSERT_NO_FATAL_FAILURE(AbrirVentana());
        if (caso.tiempoRespuesta) QTest::mouseClick(v->OptOpcion[1], Qt::LeftButton);
        QPointer<VentanaEnCurso> ventana(v);
        int turnosTrasCerrar = 0;
        bool vivaTrasCerrar = true;
        auto cerrar = [&] {
            if (caso.boton)
                ClicPendiente(v->CmdCancelar);
            else
                CierreEnCola(v);
        };
        // While the load runs, the window must outlive the close.
        auto mirar = [&] {
            ++turnosTrasCerrar;
            if (!ventana) vivaTrasCerrar = false;
            return turnosTrasCerrar > 3;
        };
        if (caso.tiempoRespuesta) {
            // The response times have no bulk read: the close waits in the
            // queue from the start, and the load takes it at its first turn.
            Vigia vigia([&] { return CargaEnCurso() && mirar(); });
            F2(cerrar);
        } else {
            // The load stops without waiting for the read.
            prueba::LecturaRetenida lectura;
            EXPECT_TRUE(BuscarMientrasEsperan(lectura, cerrar, mirar));
        }
        EXPECT_FALSE(CargaEnCurso());
        EXPECT_TRUE(vivaTrasCerrar) << "the window was freed while its load ran";
        ASSERT_TRUE(ventana) << "the window was freed inside the key press";
        EXPECT_FALSE(ventana->isVisible());
        EXPECT_FALSE(FrmLumbra::HayInstancia());
        EXPECT_TRUE(Esperar([&] { return ventana.isNull(); }));
        EXPECT_TRUE(mensajes.isEmpty()) << mensajes.join(QLatin1Char('/')).toStdString();
    }
}

// The voucher window opened from the grid and closed while the next search
// runs: it is hidden at once and freed only once the search has returned.
TEST_P(TrabajoEnCurso, VentanaDeDetalleCerradaDuranteLaBusquedaSeLiberaAlTerminar) {
    F2();
    const int id = Columna("IdComprobante");
    ASSERT_LT(id, Grilla().Cols());
    // A double click on the first work order's number.
    VistaGrilla* grilla = v->MSFlexGrid1;
    const QRect celda = grilla->visualRect(grilla->model()->index(0, id));
    ASSERT_TRUE(celda.isValid());
    QTest::mouseDClick(grilla->viewport(), Qt::LeftButton, Qt::NoModifier, celda.center());
    ASSERT_TRUE(FrmConsCpteVtasDetalle::HayPredeterminada());
    QPointer<FrmConsCpteVtasDetalle> detalle(&FrmConsCpteVtasDetalle::Predeterminada());
    ASSERT_TRUE(Esperar([&] { return detalle->isVisible(); }));
    QWidget* salir = detalle->Toolbar1()->widgetForAction(detalle->Boton(QStringLiteral("SALIR")));
    ASSERT_NE(salir, nullptr);

    prueba::LecturaRetenida lectura;
    int turnos = 0;
    bool vivaDuranteLaCarga = true;
    EXPECT_FALSE(BuscarMientrasEsperan(
        lectura, [&] { ClicPendiente(salir); },
        [&] {
            if (!detalle) vivaDuranteLaCarga = false;
            return ++turnos > 3;
        }));
    EXPECT_TRUE(vivaDuranteLaCarga) << "the voucher window was freed inside the search's turn";
    ASSERT_TRUE(detalle);
    EXPECT_FALSE(detalle->isVisible());
    EXPECT_FALSE(FrmConsCpteVtasDetalle::HayPredeterminada());
    EXPECT_TRUE(Esperar([&] { return detalle.isNull(); }));
    // The search itself ended complete.
    EXPECT_GT(Grilla().Rows(), 3);
    EXPECT_FALSE(TextoGrilla(Grilla()).join(QLatin1Char('\n')).contains(QLatin1String(TextoSinCargar)));
}

// Header clicks while the rows wait for their lookups (the second one would
// sort them the other way round) are refused: the rows keep their order,
// and each one ends with its own work order's lookups, as a search left
// alone gives them.
TEST_P(TrabajoEnCurso, OrdenarMientrasEsperanLasBusquedasSeRechaza) {
    F2();
    const QStringList referencia = TextoGrilla(Grilla());
    const int id = Columna("IdComprobante");
    ASSERT_LT(id, Grilla().Cols());

    prueba::LecturaRetenida lectura;
    int turnos = 0;
    EXPECT_FALSE(BuscarMientrasEsperan(
        lectura,
        [&] {
            ClicEncabezadoEnCola(v->MSFlexGrid1, id);
            ClicEncabezadoEnCola(v->MSFlexGrid1, id);
        },
        [&] { return ++turnos > 3; }));
    EXPECT_EQ(TextoGrilla(Grilla()), referencia);
    // Once the search is over, the same click sorts.
    QTest::mouseClick(v->MSFlexGrid1->horizontalHeader()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(v->MSFlexGrid1->horizontalHeader()->sectionViewportPosition(id) + 5, 5));
    EXPECT_NE(TextoGrilla(Grilla()), referencia);
}

// The abort button while the rows wait for their lookups: the reading of
// records stops, and the rows already written wait for the read (the window
// served meanwhile) and get their lookups, each row as a search left alone
// shows it; the grid ends as an abort leaves it (state headers, shading,
// totals row, no abort button). A close while they wait does not wait for
// the read: the window goes once the load returned.
TEST_P(TrabajoEnCurso, AbortarMientrasEsperanLasBusquedas) {
    F2();
    const QStringList referencia = TextoGrilla(Grilla());
    ASSERT_GT(referencia.size(), 3);
    for (const bool cerrar : {false, true}) {
        SCOPED_TRACE(cerrar ? "abortar y cerrar" : "abortar");
        QPointer<VentanaEnCurso> ventana(v);
        prueba::LecturaRetenida lectura;
        int turnos = 0;
        bool esperaTrasAbortar = false;
        const bool retenida = BuscarMientrasEsperan(
            lectura, [&] { ClicPendiente(v->CmdAbort); },
            [&] {
                ++turnos;
                if (turnos == 3) {
                    // Still loading a few turns after the abort: the rows wait.
                    esperaTrasAbortar = CargaEnCurso() && lectura.Retenida();
                    if (cerrar) CierreEnCola(v);
                }
                return !cerrar && turnos > 5;
            });
        EXPECT_TRUE(esperaTrasAbortar) << "the load did not wait for the read after the abort";
        EXPECT_FALSE(CargaEnCurso());
        if (cerrar) {
            EXPECT_TRUE(retenida) << "the close waited for the read";
            ASSERT_TRUE(ventana) << "the window was freed inside the key press";
            EXPECT_FALSE(ventana->isVisible());
            EXPECT_TRUE(Esperar([&] { return ventana.isNull(); }));
            continue;
        }
        EXPECT_FALSE(retenida);
        GrillaFlex& g = Grilla();
        const QStringList filas = TextoGrilla(g);
        const int totales = g.Rows() - 1;
        const int estado = g.Cols() - 1;
        ASSERT_GT(totales, 2);
        ASSERT_LE(filas.size(), referencia.size());
        EXPECT_EQ(g.TextMatrix(0, estado), QStringLiteral("Ultimo Estado"));
        EXPECT_FALSE(filas.join(QLatin1Char('\n')).contains(QLatin1String(TextoSinCargar)));
        for (int f = 1; f < totales; ++f) EXPECT_EQ(filas[f], referencia[f]) << f;
        const int facturado = Columna("Facturado");
        ASSERT_LT(facturado, g.Cols());
        EXPECT_GT(ValorMoneda(g.TextMatrix(totales, facturado)), Moneda())
            << g.TextMatrix(totales, facturado).toStdString();
        EXPECT_EQ(g.ColorFondo(totales, facturado), colores::Amarillo);
        bool decorado = false;
        for (int c = 0; c < g.Cols(); ++c)
            if (g.TextMatrix(0, c).contains(QLatin1String("* "))) decorado = true;
        EXPECT_TRUE(decorado);
        EXPECT_TRUE(g.ColorFondoPropio(2, 1).has_value());
        EXPECT_FALSE(v->CmdAbort->isVisible());
        EXPECT_TRUE(v->LblEstado->text().isEmpty());
        EXPECT_TRUE(v->CmdGrid->isEnabled());
    }
    EXPECT_TRUE(mensajes.isEmpty()) << mensajes.join(QLatin1Char('/')).toStdString();
}

// The abort button and the close box while the count of the result, made
// beside its reading, still runs (held by the test): the load stops without
// waiting for the count; after the abort the grid ends as an abort leaves
// it, after the close the window goes once the load returned. The count,
// let go, ends and leaves no thread running. The response-time view is the
// result counted so on SQLite (its count runs the view's joins again);
// PostgreSQL holds the whole result. Its rows may end within one turn of
// the window: the button or the close box is pressed at the first turn the
// load gives once the count is held (the first record waits a moment for a
// count, the abort button shown), and the window gets its events in that
// turn.
TEST_P(TrabajoEnCurso, AbortarOCerrarMientrasSeCuentaAparte) {
    if (GetParam() != Motor::SQLite) GTEST_SKIP() << "the count of a PostgreSQL result needs no statement";
    for (const bool cerrar : {false, true}) {
        SCOPED_TRACE(cerrar ? "cuadro de cierre" : "abortar");
        ASSERT_NO_FATAL_FAILURE(AbrirVentana());
        if (!v->OptOpcion[1]->isChecked()) QTest::mouseClick(v->OptOpcion[1], Qt::LeftButton);
        QPointer<VentanaEnCurso> ventana(v);
        prueba::LecturaRetenida cuenta(QString::fromLatin1(prueba::CuentaAparte));
        bool hecha = false;
        Vigia vigia([&] {
            if (!CargaEnCurso() || !cuenta.Retenida() || !v->CmdAbort->isVisible()) return false;
            hecha = true;
            if (cerrar) {
                QCloseEvent cierre;
                QCoreApplication::sendEvent(v->windowHandle(), &cierre);
            } else {
                QTest::mouseClick(v->CmdAbort, Qt::LeftButton);
            }
            return true;
        });
        F2();
        const bool retenida = cuenta.Retenida();
        EXPECT_TRUE(hecha) << "the count was never held while the load ran";
        EXPECT_FALSE(CargaEnCurso());
        EXPECT_TRUE(retenida) << "the load waited for the count";
        if (cerrar) {
            ASSERT_TRUE(ventana) << "the window was freed inside the key press";
            EXPECT_FALSE(ventana->isVisible());
            EXPECT_TRUE(Esperar([&] { return ventana.isNull(); }));
        } else {
            GrillaFlex& g = Grilla();
            // Stopped short: the header, the rows read and the last empty row.
            EXPECT_GE(g.Rows(), 2);
            EXPECT_LT(g.Rows(), int(Ordenes()) + 2);
            EXPECT_FALSE(v->CmdAbort->isVisible());
            EXPECT_TRUE(v->LblEstado->text().isEmpty());
            EXPECT_TRUE(v->CmdGrid->isEnabled());
        }
        cuenta.Soltar();
        EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(30000));
        EXPECT_TRUE(mensajes.isEmpty()) << mensajes.join(QLatin1Char('/')).toStdString();
    }
}

// The workbooks in the work folder.
QStringList Libros() { return QDir(CarpetaTrabajo()).entryList({QStringLiteral("*.xlsx")}, QDir::Files, QDir::Name); }

// The last row of the workbook's first sheet that holds a cell.
int UltimaFila(const prueba_xlsx::Libro& libro) {
    int ultima = 0;
    const auto& celdas = libro.contenido[0].celdas;
    for (auto it = celdas.cbegin(); it != celdas.cend(); ++it) {
        int i = 0;
        while (i < it.key().size() && it.key()[i].isLetter()) ++i;
        ultima = std::max(ultima, it.key().mid(i).toInt());
    }
    return ultima;
}

// The messages an export left up in boxes of their own (which do not hold
// the window), read and accepted through their own button.
QStringList AceptarAvisos() {
    QStringList textos;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* caja = qobject_cast<QMessageBox*>(w);
        if (!caja || !caja->isVisible()) continue;
        textos << caja->text();
        caja->button(QMessageBox::Ok)->click();
    }
    return textos;
}

// The one workbook an export wrote, read back; the one message shown told
// where it is.
void LeerElLibroEscrito(const QStringList& mensajes, prueba_xlsx::Libro& libro) {
    ASSERT_EQ(Libros().size(), 1);
    ASSERT_EQ(mensajes.size(), 1);
    EXPECT_TRUE(mensajes[0].contains(Libros()[0])) << mensajes[0].toStdString();
    QString error;
    ASSERT_TRUE(libro.Leer(QDir(CarpetaTrabajo()).filePath(Libros()[0]), &error)) << error.toStdString();
}

// The export button with no program to open the workbook: the operator is
// told where it is.
class SinProgramas {
public:
    SinProgramas() : path_(qgetenv("PATH")) { qputenv("PATH", QByteArray("/nonexistent")); }
    ~SinProgramas() { qputenv("PATH", path_); }

private:
    QByteArray path_;
};

// Closing the window while the export writes the workbook: the export stops
// at its next row, leaves no half-written workbook and opens nothing; the
// window closes after the export has returned.
TEST_P(TrabajoEnCurso, CerrarDuranteLaExportacion) {
    F2();
    ASSERT_GT(Grilla().Rows(), 3);
    for (const QString& l : Libros()) QFile::remove(QDir(CarpetaTrabajo()).filePath(l));
    QPointer<VentanaEnCurso> ventana(v);
    SinProgramas sinProgramas;
    CierreEnCola(v);
    QTest::mouseClick(v->CmdExpExcel, Qt::LeftButton);
    ASSERT_TRUE(ventana) << "the window was freed inside the export";
    EXPECT_FALSE(ventana->isVisible());
    EXPECT_TRUE(Esperar([&] { return ventana.isNull(); }));
    EXPECT_TRUE(Libros().isEmpty()) << Libros().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(mensajes.isEmpty()) << mensajes.join(QLatin1Char('/')).toStdString();
}

// The writing of the workbook's file, held by the test on the thread that
// writes it (never on the window's, which would then stand still) until the
// test lets it go.
class GrabacionRetenida {
public:
    GrabacionRetenida() {
        anterior_ = EstablecerObservadorGrabacion([this] { retencion_.Esperar(); });
    }
    ~GrabacionRetenida() {
        Soltar();
        EstablecerObservadorGrabacion(anterior_);
    }
    Q_DISABLE_COPY(GrabacionRetenida)
    bool Retenida() { return retencion_.Retenida(); }
    void Soltar() { retencion_.Soltar(); }

private:
    prueba::Retencion retencion_;
    ObservadorGrabacion anterior_;
};

// While the workbook's file is written (its rows all counted, "n de n") the
// window is served. "&Cerrar" then discards the export: nothing is opened or
// shown, no workbook is left, and the window closes once the export has
// returned. F2 (with a filter that would find nothing) and a header click
// then are refused, and the workbook holds the grid's rows.
TEST_P(TrabajoEnCurso, CerrarOBuscarMientrasSeGrabaElLibro) {
    for (const bool cerrar : {true, false}) {
        SCOPED_TRACE(cerrar ? "Cerrar" : "F2 y encabezado");
        ASSERT_NO_FATAL_FAILURE(AbrirVentana());
        F2();
        GrillaFlex& g = Grilla();
        ASSERT_GT(g.Rows(), 3);
        const QStringList antes = TextoGrilla(g);
        // Another branch typed in the box: a search now would find nothing.
        QTest::keyClicks(Caja("Sucursal_desde"), QStringLiteral("9999"));
        for (const QString& l : Libros()) QFile::remove(QDir(CarpetaTrabajo()).filePath(l));
        mensajes.clear();
        QPointer<VentanaEnCurso> ventana(v);
        SinProgramas sinProgramas;
        GrabacionRetenida grabacion;
        bool hecha = false, abiertaMientrasGraba = true;
        int turnos = 0;
        Vigia vigia([&] {
            if (!hecha) {
                if (!grabacion.Retenida()) return false;
                hecha = true;
                if (cerrar) {
                    ClicPendiente(v->CmdCancelar);
                } else {
                    TeclaEnCola(Qt::Key_F2);
                    ClicEncabezadoEnCola(v->MSFlexGrid1, Columna("IdComprobante"));
                }
                return false;
            }
            // The window stays, and stays whole, until the export returns.
            if (!ventana || !ventana->isVisible()) abiertaMientrasGraba = false;
            if (++turnos < 5) return false;
            grabacion.Soltar();
            return true;
        });
        QTest::mouseClick(v->CmdExpExcel, Qt::LeftButton);
        grabacion.Soltar();
        EXPECT_TRUE(hecha) << "the window was not served while the file was written";
        EXPECT_TRUE(abiertaMientrasGraba);
        EXPECT_TRUE(QDir(CarpetaTrabajo()).entryList({QStringLiteral("*.tmp")}, QDir::Files).isEmpty());
        if (cerrar) {
            ASSERT_TRUE(ventana) << "the window was freed inside the export";
            EXPECT_FALSE(ventana->isVisible());
            EXPECT_TRUE(Esperar([&] { return ventana.isNull(); }));
            EXPECT_TRUE(Libros().isEmpty()) << Libros().join(QLatin1Char(' ')).toStdString();
            EXPECT_TRUE(mensajes.isEmpty()) << mensajes.join(QLatin1Char('/')).toStdString();
        } else {
            EXPECT_EQ(TextoGrilla(g), antes);
            prueba_xlsx::Libro libro;
            ASSERT_NO_FATAL_FAILURE(LeerElLibroEscrito(mensajes + AceptarAvisos(), libro));
            EXPECT_EQ(UltimaFila(libro), g.Rows());
        }
    }
}

// F2 (on a filter box that now names another branch), typing in that box, a
// header click and the other mode while the workbook is written: all
// refused, so the workbook holds exactly the rows of the one search, in the
// grid's order.
TEST_P(TrabajoEnCurso, BuscarOrdenarOCambiarDeModoDuranteLaExportacionSeRechaza) {
    F2();
    GrillaFlex& g = Grilla();
    ASSERT_GT(g.Rows(), 3);
    const QStringList antes = TextoGrilla(g);
    for (const QString& l : Libros()) QFile::remove(QDir(CarpetaTrabajo()).filePath(l));
    // Another branch typed in the box: a search now would find nothing.
    QTest::keyClicks(Caja("Sucursal_desde"), QStringLiteral("9999"));
    ASSERT_EQ(Caja("Sucursal_desde")->text(), QStringLiteral("9999"));
    const int id = Columna("IdComprobante");
    {
        SinProgramas sinProgramas;
        TeclaEnCola(Qt::Key_F2);
        TeclaEnCola(Qt::Key_7, QStringLiteral("7"));
        TeclaEnCola(Qt::Key_Backspace);
        ClicEncabezadoEnCola(v->MSFlexGrid1, id);
        ClicPendiente(v->OptOpcion[1]);
        TeclaEnCola(Qt::Key_F2);
        QTest::mouseClick(v->CmdExpExcel, Qt::LeftButton);
    }
    EXPECT_EQ(TextoGrilla(g), antes);
    EXPECT_EQ(Caja("Sucursal_desde")->text(), QStringLiteral("9999"));
    EXPECT_FALSE(v->OptOpcion[1]->isChecked());
    EXPECT_FALSE(v->ModoTiempoRespuesta);

    // The sheet: the header row, then every grid row below it, nothing more.
    prueba_xlsx::Libro libro;
    ASSERT_NO_FATAL_FAILURE(LeerElLibroEscrito(mensajes + AceptarAvisos(), libro));
    const auto& hoja = libro.contenido[0];
    int columnaHoja = 0;
    for (int c = 0; c <= id; ++c)
        if (g.ColWidth(c) > 50 || g.ColWidth(c) == -1) ++columnaHoja;
    const QString letra = QString(QChar(u'A' + columnaHoja - 1));
    for (int f = 1; f < g.Rows() - 1; ++f)
        EXPECT_EQ(hoja.celdas.value(letra + QString::number(f + 1)).valor, g.TextMatrix(f, id).trimmed()) << f;
    EXPECT_EQ(UltimaFila(libro), g.Rows());  // the totals row is the grid's last row
}

// A customer whose name holds a NUL (as a row another program wrote may) is
// exported whole, on every row of that customer: the workbook's cell holds
// the name without the NUL, "García O'Hara", where it used to hold "García"
// alone (the library read the text as a C string). PostgreSQL keeps no NUL
// in a text: there the name is put into the grid's cells after the search,
// as the grid would show it.
TEST_P(TrabajoEnCurso, NombreConUnNulSeExportaEntero) {
    const QString nombre = QStringLiteral("García") + QChar(0) + QStringLiteral(" O'Hara");
    F2();
    GrillaFlex& g = Grilla();
    ASSERT_GT(g.Rows(), 3);
    const int cuenta = Columna("Cuenta"), razon = Columna("RazonSocial");
    ASSERT_LT(razon, g.Cols());
    const QString cliente = g.TextMatrix(1, cuenta);
    if (GetParam() == Motor::SQLite) {
        ASSERT_TRUE(Datos().EjecutarParametros(
            QStringLiteral("UPDATE MA_CLIENTES SET RAZON_SOCIAL = ? WHERE CODIGO = ?"), {nombre, cliente.trimmed()}));
        F2();
    }
    QList<int> filas;
    for (int f = 1; f < g.Rows() - 1; ++f) {
        if (g.TextMatrix(f, cuenta) != cliente) continue;
        if (GetParam() != Motor::SQLite) g.SetTextMatrix(f, razon, nombre);
        EXPECT_EQ(g.TextMatrix(f, razon), nombre) << f;
        filas << f;
    }
    ASSERT_FALSE(filas.isEmpty());
    for (const QString& l : Libros()) QFile::remove(QDir(CarpetaTrabajo()).filePath(l));
    {
        SinProgramas sinProgramas;
        QTest::mouseClick(v->CmdExpExcel, Qt::LeftButton);
    }
    prueba_xlsx::Libro libro;
    ASSERT_NO_FATAL_FAILURE(LeerElLibroEscrito(mensajes + AceptarAvisos(), libro));
    int columnaHoja = 0;
    for (int c = 0; c <= razon; ++c)
        if (g.ColWidth(c) > 50 || g.ColWidth(c) == -1) ++columnaHoja;
    const QString letra = QString(QChar(u'A' + columnaHoja - 1));
    for (int f : filas)
        EXPECT_EQ(libro.contenido[0].celdas.value(letra + QString::number(f + 1)).valor,
                  QStringLiteral("García O'Hara"))
            << f;
}

// The programs of their own that the cases below start: this test binary
// again, running one case whole, with the connection of the parent's test
// (server, database and user, separated by tabs) and what else the case
// needs in one variable of its environment.
QString ConexionParaElPrograma(const clsDatos& d) {
    return d.Servidor + QLatin1Char('\t') + d.BaseDeDatos + QLatin1Char('\t') + d.Usuario;
}

// The child's side: the connection its parent named, made as the program
// makes it, and the messages printed ("MENSAJE ...") instead of shown.
void ConectarComoElPrograma(const QList<QByteArray>& partes) {
    db::RegistrarProcedimientos();
    clsDatos& d = Datos();
    d.Servidor = QString::fromUtf8(partes[0]);
    d.BaseDeDatos = QString::fromUtf8(partes[1]);
    d.Usuario = QString::fromUtf8(partes[2]);
    QString cadena;
    d.Conectar(false, 3, cadena, true, true);
    ASSERT_TRUE(d.Conectado()) << d.UltimoErrorConexion().toStdString();
    EstablecerConexionVentana([] {});
    EstablecerFuncionMensaje([](const QString& texto, int, const QString&) {
        std::fprintf(stdout, "MENSAJE %s\n", texto.toLocal8Bit().constData());
        return RespuestaAceptar;
    });
}

// Once the program's event loop runs: `vigia` started, the window active and
// F2 pressed in its first box.
void F2AlArrancar(QPointer<FrmLumbra>& ventana, QTimer& vigia) {
    QTimer::singleShot(0, [&] {
        vigia.start();
        ventana->activateWindow();
        QApplication::setActiveWindow(ventana);
        ventana->TxtFields[0]->setFocus();
        QWidget* foco = QApplication::focusWidget() ? QApplication::focusWidget() : ventana.data();
        QCoreApplication::postEvent(foco, new QKeyEvent(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier));
    });
}

struct ProgramaTerminado {
    bool terminado = false;  // ended by itself within the time given
    QProcess::ExitStatus estado = QProcess::NormalExit;
    int codigo = -1;
    QString salida;  // standard output and error
};

// The parent's side: runs the case `caso` with `entorno` (the test's own
// with the case's variables added) and waits `limiteMs` at most for it to end.
ProgramaTerminado CorrerPrograma(const char* caso, QProcessEnvironment entorno, int limiteMs) {
    // The child runs its one case whole, and writes no report of the parent's.
    for (const char* v : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE", "GTEST_OUTPUT"})
        entorno.remove(QString::fromLatin1(v));
    QProcess p;
    p.setProcessEnvironment(entorno);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + QString::fromLatin1(caso)});
    ProgramaTerminado r;
    if (!p.waitForStarted(10000)) return r;
    r.terminado = p.waitForFinished(limiteMs);
    if (!r.terminado) {
        p.kill();
        p.waitForFinished(5000);
    }
    r.estado = p.exitStatus();
    r.codigo = p.exitCode();
    r.salida = QString::fromLocal8Bit(p.readAll());
    return r;
}

// The window in a program of its own, started as the real program starts
// (the window's one instance, loaded, shown, the event loop run): F2, then
// the close button while the rows wait for their lookups. The program must
// end by itself with exit status 0, and the window be freed only after the
// load returned. The parent case starts this test binary again to run it.
TEST(ProgramaPrincipal, CerrarDuranteLaBusquedaTerminaConEstadoCero) {
    const QByteArray base = qgetenv("LUMBRA_PRUEBA_PROGRAMA");
    if (base.isEmpty()) GTEST_SKIP() << "run by CerrarDuranteLaBusquedaTerminaElProceso";
    const QList<QByteArray> partes = base.split('\t');
    ASSERT_EQ(partes.size(), 3);
    ASSERT_NO_FATAL_FAILURE(ConectarComoElPrograma(partes));

    prueba::LecturaRetenida lectura;
    QPointer<FrmLumbra> ventana(FrmLumbra::Instancia());
    ventana->Cargar();
    ventana->show();
    bool cerrado = false, liberadaDuranteLaCarga = false;
    int turnosTrasCerrar = 0;
    QTimer vigia;
    vigia.setInterval(5);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (!ventana) {
            if (CargaEnCurso()) liberadaDuranteLaCarga = true;
            return;
        }
        if (!CargaEnCurso()) return;
        if (!cerrado && lectura.Retenida() && ventana->MSFlexGrid1->Grilla()->Rows() > 2) {
            cerrado = true;
            ClicPendiente(ventana->CmdCancelar);
        } else if (cerrado && ++turnosTrasCerrar > 5) {
            // A load that did not stop at the close goes on once the window
            // has had its turns.
            lectura.Soltar();
        }
    });
    F2AlArrancar(ventana, vigia);
    const int estado = QApplication::exec();
    lectura.Soltar();
    std::fprintf(stdout, "CERRADO %d LIBERADA_EN_CARGA %d SALIDA %d\n", int(cerrado), int(liberadaDuranteLaCarga),
                 estado);
    std::fflush(stdout);
    EXPECT_TRUE(cerrado);
    EXPECT_FALSE(liberadaDuranteLaCarga);
    EXPECT_EQ(estado, 0);
}

TEST_P(TrabajoEnCurso, CerrarDuranteLaBusquedaTerminaElProceso) {
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("LUMBRA_PRUEBA_PROGRAMA"), ConexionParaElPrograma(Datos()));
    const ProgramaTerminado p =
        CorrerPrograma("ProgramaPrincipal.CerrarDuranteLaBusquedaTerminaConEstadoCero", e, 60000);
    const std::string salida = p.salida.toStdString();
    ASSERT_TRUE(p.terminado) << "the program did not end by itself\n" << salida;
    EXPECT_EQ(p.estado, QProcess::NormalExit) << salida;
    EXPECT_EQ(p.codigo, 0) << salida;
    EXPECT_TRUE(p.salida.contains(QStringLiteral("CERRADO 1 LIBERADA_EN_CARGA 0 SALIDA 0"))) << salida;
}

// The program started as the real one, as above: F2 and the whole load, then
// "&Exportar Excel" and "&Cerrar" at a moment LUMBRA_PRUEBA_EXPORTACION names
// after the database: at the first row counted ("fila"), while the file is
// written ("grabando": the writing is held by the test until the window has
// had a few turns), or a number of milliseconds after the export's click.
// The program must end by itself with exit status 0. The parent case starts
// this test binary again to run it.
TEST(ProgramaPrincipal, CerrarDuranteLaExportacionTerminaConEstadoCero) {
    const QByteArray base = qgetenv("LUMBRA_PRUEBA_EXPORTACION");
    if (base.isEmpty()) GTEST_SKIP() << "run by CerrarDuranteLaExportacionTerminaElProceso";
    const QList<QByteArray> partes = base.split('\t');
    ASSERT_EQ(partes.size(), 4);
    const QString momento = QString::fromUtf8(partes[3]);
    ASSERT_NO_FATAL_FAILURE(ConectarComoElPrograma(partes));

    std::optional<GrabacionRetenida> grabacion;
    if (momento == QLatin1String("grabando")) grabacion.emplace();
    QPointer<FrmLumbra> ventana(FrmLumbra::Instancia());
    ventana->Cargar();
    ventana->show();
    enum class Fase { Buscando, Exportando, Cerrado } fase = Fase::Buscando;
    QElapsedTimer desdeExportar;
    int turnosTrasCerrar = 0;
    QTimer vigia;
    vigia.setInterval(5);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (!ventana) return;
        if (fase == Fase::Buscando) {
            // The load over, the export's button.
            if (CargaEnCurso() || ventana->MSFlexGrid1->Grilla()->Rows() <= 3) return;
            fase = Fase::Exportando;
            desdeExportar.start();
            ClicPendiente(ventana->CmdExpExcel);
            return;
        }
        if (fase == Fase::Cerrado) {
            if (grabacion && ++turnosTrasCerrar > 3) grabacion->Soltar();
            return;
        }
        if (fase != Fase::Exportando) return;
        bool ahora = false;
        if (momento == QLatin1String("fila"))
            ahora = Espera().Visible() && Espera().Linea2().startsWith(QLatin1String("1 de "));
        else if (grabacion)
            ahora = grabacion->Retenida();
        else
            ahora = desdeExportar.elapsed() >= momento.toInt();
        if (!ahora) return;
        fase = Fase::Cerrado;
        ClicPendiente(ventana->CmdCancelar);
    });
    F2AlArrancar(ventana, vigia);
    const int estado = QApplication::exec();
    if (grabacion) grabacion->Soltar();
    std::fprintf(stdout, "CERRADO %d SALIDA %d\n", int(fase == Fase::Cerrado), estado);
    std::fflush(stdout);
    EXPECT_EQ(fase, Fase::Cerrado);
    EXPECT_EQ(estado, 0);
}

// "&Cerrar" while the export reads its rows and while it writes the file:
// each time the program ends with status 0, leaves no workbook, no file half
// written, and shows nothing. LUMBRA_MOMENTOS_CIERRE names other moments,
// separated by commas (milliseconds after the export's click among them,
// where the export may have ended first).
TEST_P(TrabajoEnCurso, CerrarDuranteLaExportacionTerminaElProceso) {
    const clsDatos& d = Datos();
    QStringList momentos = qEnvironmentVariable("LUMBRA_MOMENTOS_CIERRE").split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (momentos.isEmpty()) momentos = QStringList{QStringLiteral("fila"), QStringLiteral("grabando")};
    for (const QString& momento : momentos) {
        SCOPED_TRACE(momento.toStdString());
        for (const QString& l : Libros()) QFile::remove(QDir(CarpetaTrabajo()).filePath(l));
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("LUMBRA_PRUEBA_EXPORTACION"), ConexionParaElPrograma(d) + QLatin1Char('\t') + momento);
        // No program to open the workbook: the operator is told where it is.
        e.insert(QStringLiteral("PATH"), QStringLiteral("/nonexistent"));
        // A minute, and ten more for each hundred thousand work orders.
        const ProgramaTerminado p = CorrerPrograma("ProgramaPrincipal.CerrarDuranteLaExportacionTerminaConEstadoCero",
                                                   e, 60000 + int(Ordenes() * 6));
        const std::string salida = p.salida.toStdString();
        ASSERT_TRUE(p.terminado) << "the program did not end by itself\n" << salida;
        EXPECT_EQ(p.estado, QProcess::NormalExit) << salida;
        EXPECT_EQ(p.codigo, 0) << salida;
        EXPECT_TRUE(p.salida.contains(QStringLiteral("CERRADO 1 SALIDA 0"))) << salida;
        EXPECT_TRUE(QDir(CarpetaTrabajo()).entryList({QStringLiteral("*.tmp")}, QDir::Files).isEmpty());
        if (momento == QLatin1String("fila") || momento == QLatin1String("grabando")) {
            EXPECT_TRUE(Libros().isEmpty()) << Libros().join(QLatin1Char(' ')).toStdString();
            EXPECT_FALSE(p.salida.contains(QStringLiteral("MENSAJE"))) << salida;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Motores, TrabajoEnCurso, ::testing::ValuesIn(prueba::Motores()),
                         prueba::NombreParametroMotor());

}  // namespace
