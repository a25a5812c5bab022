// The grid as the user meets it after F2 on the demo database, in both modes:
// it shows its first row, and the keys, dates and totals it holds are shown
// whole (no cell of theirs needs more room than its column gives, as the
// cells are drawn: their font, bold or plain, and the margins beside the
// text).
#include "workorders/ui/FrmLumbra.h"

#include "db/Demo.h"
#include "db/Procedimientos.h"
#include "frame/ConexionVentana.h"
#include "library/base/Regional.h"
#include "library/datos/clsDatos.h"
#include "library/grilla/GrillaFlex.h"
#include "tests/support/BaseProceso.h"
#include "tests/support/esperar.h"
#include "tests/support/soporte.h"
#include "tests/workorders/busqueda/ui/ApoyoLumbra.h"
#include "workorders/busqueda/Carga.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

using namespace lumbra;

namespace {

// The window as the program opens it, but for the status bar and the icon,
// which need the suite's settings.
class VentanaDemo : public FrmLumbra {
protected:
    void PasoConfigurarBarraEstado() override {}
    void PasoAsignarIcono() override {}
};

class GrillaTrasLaCarga : public prueba::BaseProcesoCon<Motor> {
protected:
    void SetUp() override {
        RestablecerRegional();
        db::RegistrarProcedimientos();
        clsDatos& d = Datos();
        if (d.Conectado()) d.Desconectar();
        // The demo as ./run makes it, with fewer work orders: many more rows
        // than the grid shows at once.
        prueba::ConectarBasePreparada(d, GetParam(), QStringLiteral("demo-grilla"),
                                      [](clsDatos& b) { db::GenerarDatosBenchmark(b, 300); });
        if (HasFatalFailure()) return;
        conexion_ = EstablecerConexionVentana([] {});
        v = new VentanaDemo;
        v->Cargar();
        v->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(v));
    }
    void TearDown() override {
        delete v.data();
        EstablecerConexionVentana(conexion_);
        if (Datos().Conectado()) Datos().Desconectar();
    }

    // The mode option clicked, then F2 in the branch box, as pressed on the
    // keyboard: the search runs inside the key press.
    void Buscar(bool tiempoRespuesta) {
        QTest::mouseClick(v->OptOpcion[tiempoRespuesta ? 1 : 0], Qt::LeftButton);
        ASSERT_TRUE(v->OptOpcion[tiempoRespuesta ? 1 : 0]->isChecked());
        QLineEdit* caja = prueba_lumbra::Caja(*v, "Sucursal_desde");
        ASSERT_TRUE(prueba_lumbra::Enfocar(*v, caja));
        QTest::keyClick(caja, Qt::Key_F2);
        ASSERT_FALSE(CargaEnCurso());
        // The grid reaches the view at the next turns of the event loop.
        prueba::Pausa(50);
    }

    QPointer<VentanaDemo> v;
    FuncionConectarVentana conexion_;
};

// A picture of the window into the folder LUMBRA_CAPTURAS names, for a look.
void Capturar(QWidget* w, const QString& nombre) {
    const QString carpeta = qEnvironmentVariable("LUMBRA_CAPTURAS");
    if (!carpeta.isEmpty()) w->grab().save(QDir(carpeta).filePath(nombre));
}

// The columns of keys and dates of each mode, by header.
const std::set<QString>& ColumnasOrdenes() {
    static const std::set<QString> c{"IDCOMPROBANTE", "NROFACTURA", "FECHA", "FECHAESTINICIO", "FH_FACTURA"};
    return c;
}
bool ColumnaTiempoRespuesta(int c) {
    // The dates, and the work-order number.
    static const std::set<int> columnas{0, 1, 2, 8, 10, 12, 14, 16};
    return columnas.count(c) > 0;
}

TEST_P(GrillaTrasLaCarga, MuestraLaPrimeraFilaYLasClavesFechasYTotalesEnteros) {
    for (const bool tiempoRespuesta : {false, true}) {
        SCOPED_TRACE(tiempoRespuesta ? "tiempo de respuesta" : "ordenes");
        Buscar(tiempoRespuesta);
        if (HasFatalFailure()) return;
        Capturar(v, QStringLiteral("grilla-%1-%2.png")
                        .arg(prueba::NombreMotor(GetParam()), tiempoRespuesta ? "tiempo" : "ordenes"));
        VistaGrilla* vista = v->MSFlexGrid1;
        GrillaFlex& g = *vista->Grilla();
        ASSERT_GT(g.Rows(), 100);

        // The first row is the first one in view, and the grid holds many
        // more than it shows.
        EXPECT_EQ(vista->verticalScrollBar()->value(), 0);
        EXPECT_EQ(g.FilaDeModelo(vista->rowAt(0)), 1);
        EXPECT_GT(vista->rowViewportPosition(g.FilaModelo(g.Rows() - 1)), vista->viewport()->height());

        // Work-order mode ends with its totals row; the response-time mode
        // with an empty row.
        const int totales = tiempoRespuesta ? -1 : g.Rows() - 1;
        std::vector<int> columnas;
        for (int c = 0; c < g.Cols(); ++c)
            if (tiempoRespuesta ? ColumnaTiempoRespuesta(c)
                                : ColumnasOrdenes().count(g.TextMatrix(0, c).trimmed().toUpper()) > 0)
                columnas.push_back(c);
        ASSERT_EQ(columnas.size(), tiempoRespuesta ? 8u : 5u);

        // Each cell against its column: what the view asks for the cell (its
        // text in its font and the margins beside it) and the grid line.
        const int linea = vista->showGrid() ? 1 : 0;
        QStringList cortadas;
        int vistas = 0;
        auto mirar = [&](int fila, int c) {
            const QString texto = g.TextMatrix(fila, c);
            if (texto.isEmpty()) return;
            ++vistas;
            const int necesita = vista->sizeHintForIndex(g.index(g.FilaModelo(fila), c)).width() + linea;
            if (necesita > vista->columnWidth(c))
                cortadas << QStringLiteral("%1,%2 \"%3\" %4 > %5")
                                .arg(fila)
                                .arg(c)
                                .arg(texto)
                                .arg(necesita)
                                .arg(vista->columnWidth(c));
        };
        for (int fila = 1; fila < g.Rows(); ++fila) {
            if (fila == totales) {
                for (int c = 0; c < g.Cols(); ++c) mirar(fila, c);
            } else {
                for (int c : columnas) mirar(fila, c);
            }
        }
        EXPECT_GT(vistas, 300);
        EXPECT_TRUE(cortadas.isEmpty()) << cortadas.size()
                                        << " cut: " << cortadas.mid(0, 10).join(QStringLiteral("; ")).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Motores, GrillaTrasLaCarga, ::testing::ValuesIn(prueba::Motores()),
                         prueba::NombreParametroMotor());

}  // namespace
