// A large load in the window, watched as a person would: F2 on a generated
// data set, the progress bar filling with its "n de N" caption, and the abort
// button pressed once a fifth is read, which ends the reading of records at
// once; the rows read then keep their lookups.
//
// The abort is pressed as a person presses it: the press and the release
// reach the window's event queue from outside, at a moment that has nothing
// to do with the load's turns, and wait there for the load to serve the
// window. LUMBRA_ORDENES_CARGA sets the number of generated work orders:
// 20,000 by default, so that the rows left after the press take longer to
// fill than the press takes to arrive, even on a fast machine; 100,000 for
// the size the office works with. The time from the press to the end of the
// load is measured and reported (test property "aborto_ms"), not asserted:
// timing belongs to the benchmarks.
// With LUMBRA_CAPTURAS naming a folder, pictures of the window are saved
// there.
#include "workorders/ui/FrmLumbra.h"

#include "db/Demo.h"
#include "db/Procedimientos.h"
#include "frame/ConexionVentana.h"
#include "library/datos/clsDatos.h"
#include "library/grilla/GrillaFlex.h"
#include "tests/support/BaseProceso.h"
#include "tests/support/esperar.h"
#include "tests/support/soporte.h"
#include "workorders/busqueda/Carga.h"
#include "workorders/busqueda/LlenadoOrdenes.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

using namespace lumbra;

namespace {

class VentanaCarga : public FrmLumbra {
protected:
    void PasoConfigurarBarraEstado() override {}
    void PasoAplicarSkin() override {}
    void PasoAsignarIcono() override {}
};

long OrdenesCarga() {
    bool ok = false;
    const long n = qEnvironmentVariable("LUMBRA_ORDENES_CARGA").toLong(&ok);
    return ok && n > 0 ? n : 20000;
}

void Clic(QWidget* w) {
    const QPointF p = QRectF(w->rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, p, w->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, p, w->mapToGlobal(p), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// A click that a person makes while the window is busy: from another thread,
// after `retardo`, the press and the release are queued for `w` (the window
// takes them at its next turn). `alPulsar` receives the moment of the press
// on `reloj`.
std::thread ClicEnCola(QWidget* w, std::chrono::milliseconds retardo, const QElapsedTimer& reloj,
                       std::atomic<qint64>& alPulsar) {
    const QPointF p = QRectF(w->rect()).center();
    const QPointF global = w->mapToGlobal(p);
    QPointer<QWidget> destino(w);
    return std::thread([=, &reloj, &alPulsar] {
        std::this_thread::sleep_for(retardo);
        alPulsar.store(reloj.nsecsElapsed());
        QCoreApplication::postEvent(destino.data(), new QMouseEvent(QEvent::MouseButtonPress, p, global, Qt::LeftButton,
                                                                    Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(destino.data(), new QMouseEvent(QEvent::MouseButtonRelease, p, global,
                                                                    Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    });
}

// How much of the bar is filled, 0 to 1: the share of its top line that
// differs from the background.
double Llenado(const QLabel* barra) {
    const QImage img = barra->pixmap().toImage();
    if (img.width() < 3 || img.height() < 3) return 0;
    const QRgb fondo = barra->palette().color(barra->backgroundRole()).rgb();
    int llenos = 0;
    for (int x = 0; x < img.width(); ++x)
        if ((img.pixel(x, 1) & 0xffffff) != (fondo & 0xffffff)) ++llenos;
    return double(llenos) / img.width();
}

void Capturar(QWidget* w, const char* nombre) {
    const QString carpeta = qEnvironmentVariable("LUMBRA_CAPTURAS");
    if (!carpeta.isEmpty()) w->grab().save(QDir(carpeta).filePath(QString::fromLatin1(nombre)));
}

struct Vista {
    long leidos = 0, total = 0;
    double llenado = 0;
};

class CargaGrande : public prueba::BaseProcesoCon<Motor> {
protected:
    void SetUp() override {
        db::RegistrarProcedimientos();
        clsDatos& d = Datos();
        if (d.Conectado()) d.Desconectar();
        prueba::ConectarBaseVacia(d, GetParam());
        if (HasFatalFailure()) return;
        db::GenerarDatosBenchmark(d, OrdenesCarga());
        anterior_ = EstablecerConexionVentana([] {});
        v = new VentanaCarga;
        v->Cargar();
        v->show();
        ASSERT_TRUE(prueba::Esperar([&] { return v->isVisible(); }));
    }
    void TearDown() override {
        delete v.data();
        EstablecerConexionVentana(anterior_);
        if (Datos().Conectado()) Datos().Desconectar();
    }
    QPointer<VentanaCarga> v;
    FuncionConectarVentana anterior_;
};

TEST_P(CargaGrande, LaBarraCuentaLeidosDeTotalYElAbortoTerminaLaCarga) {
    static const QRegularExpression formato(QStringLiteral("^(\\d+) de (\\d+)$"));
    std::vector<Vista> vistas;
    QStringList otros;  // captions not in the "n de N" form
    bool abortado = false;
    bool botonVisible = false;
    QElapsedTimer reloj;
    std::atomic<qint64> alAbortar{0};
    std::thread persona;
    // The press comes three fifths of the way between two turns of the
    // window, so it waits in the queue as a person's press does.
    const auto retardo = std::chrono::milliseconds(InterfazCarga().IntervaloMs * 3 / 5);

    // Watches the bar while the load runs (the load serves the window's
    // events every few hundredths of a second) and has the abort button
    // pressed once a fifth of the records is read.
    QTimer mirar;
    mirar.setInterval(5);
    QObject::connect(&mirar, &QTimer::timeout, [&] {
        const QString leyenda = v->Picture1->accessibleDescription();
        if (leyenda.isEmpty() || abortado) return;
        const auto m = formato.match(leyenda);
        if (!m.hasMatch()) {
            otros << leyenda;
            return;
        }
        Vista vista{m.captured(1).toLong(), m.captured(2).toLong(), Llenado(v->Picture1)};
        if (!vistas.empty() && vistas.back().leidos == vista.leidos) return;
        vistas.push_back(vista);
        if (vista.leidos * 5 >= vista.total && vistas.size() >= 2) {
            Capturar(v, "carga-progreso.png");
            botonVisible = v->CmdAbort->isVisible();
            abortado = true;
            persona = ClicEnCola(v->CmdAbort, retardo, reloj, alAbortar);
        }
    });
    mirar.start();
    reloj.start();
    Clic(v->CmdGrid);  // the whole load runs inside the click
    const qint64 alTerminar = reloj.nsecsElapsed();
    mirar.stop();
    if (persona.joinable()) persona.join();
    Capturar(v, "carga-abortada.png");

    ASSERT_TRUE(otros.isEmpty()) << otros.join(QStringLiteral(" / ")).toStdString();
    ASSERT_GE(vistas.size(), 2u) << "the bar was seen " << vistas.size() << " times";
    ASSERT_TRUE(abortado) << "the load ended before a fifth was read";
    EXPECT_TRUE(botonVisible);

    // One total all along, the count growing, the bar filling in step with it.
    const long total = vistas.front().total;
    EXPECT_GE(total, OrdenesCarga());
    for (size_t i = 0; i < vistas.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(vistas[i].total, total);
        EXPECT_GT(vistas[i].leidos, 0);
        EXPECT_NEAR(vistas[i].llenado, double(vistas[i].leidos) / total, 0.03);
        if (i > 0) {
            EXPECT_GT(vistas[i].leidos, vistas[i - 1].leidos);
            EXPECT_GE(vistas[i].llenado, vistas[i - 1].llenado);
        }
    }

    // The abort is taken: the load ends short of the total, the button goes
    // and a new search may start.
    GrillaFlex& g = *v->MSFlexGrid1->Grilla();
    EXPECT_LT(g.Rows() - 2, total);
    EXPECT_GE(g.Rows() - 2, vistas.back().leidos - 1);
    EXPECT_FALSE(v->CmdAbort->isVisible());
    EXPECT_FALSE(CargaEnCurso());
    // The rows read keep their lookups (invoice, last state) and the
    // totals count them: nothing is left not loaded.
    int sinCargar = 0;
    for (int f = 1; f < g.Rows(); ++f)
        for (int c = 0; c < g.Cols(); ++c)
            if (g.TextMatrix(f, c) == QLatin1String(TextoSinCargar)) ++sinCargar;
    EXPECT_EQ(sinCargar, 0);

    ASSERT_GT(alAbortar.load(), 0);
    ASSERT_LT(alAbortar.load(), alTerminar) << "the load ended before the abort was pressed";
    const double ms = double(alTerminar - alAbortar.load()) / 1e6;
    RecordProperty("aborto_ms", QString::number(ms, 'f', 1).toStdString());
    RecordProperty("leidos_al_abortar", QString::number(vistas.back().leidos).toStdString());
    std::fprintf(stderr, "[ medida ] %s: %ld ordenes, abortada en %ld de %ld, la carga termino %.1f ms despues\n",
                 prueba::NombreMotor(GetParam()), OrdenesCarga(), vistas.back().leidos, total, ms);
}

INSTANTIATE_TEST_SUITE_P(Motores, CargaGrande, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor());

}  // namespace
