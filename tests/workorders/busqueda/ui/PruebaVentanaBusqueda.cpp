// The search in the window, on the demo database: F2 on empty filters, the
// statement it sends, the grid it fills, the double click that opens the
// voucher, the summary page of the response-time mode and its links.
#include "workorders/ui/FrmLumbra.h"

#include "db/Demo.h"
#include "db/Esquema.h"
#include "db/Procedimientos.h"
#include "frame/ConexionVentana.h"
#include "library/datos/clsDatos.h"
#include "library/grilla/GrillaFlex.h"
#include "pages/ui/FrmConsCpteVtasDetalle.h"
#include "tests/support/BaseProceso.h"
#include "tests/support/soporte.h"
#include "workorders/busqueda/Carga.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QUrl>
#include <QWebEngineView>
#include "tests/support/esperar.h"

#include <gtest/gtest.h>

using namespace lumbra;

namespace {

using prueba::Esperar;

// The window with the frame's look steps left out (they need the suite's
// settings, not the search).
class Ventana : public FrmLumbra {
protected:
    // Each override is empty, so Cargar runs without these steps and without loading the field
    // list.
    void PasoConfigurarBarraEstado() override {}
    void PasoAplicarSkin() override {}
    void PasoAsignarIcono() override {}
    void CargarCampos() override {}
};

// The demo database is built once for the whole suite and shared by its tests. Each test gets a
// new window over it and deletes that window when it ends.
class PruebaVentanaBusqueda : public prueba::BaseProceso {
protected:
    static void SetUpTestSuite() {
        db::RegistrarProcedimientos();
        const QString archivo = prueba::CarpetaTemporalPrueba() + QStringLiteral("/demo.db");
        {
            // The file is created empty and closed when this scope ends, before Conectar is
            // pointed at that path with no server.
            QFile f(archivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        clsDatos& d = Datos();
        d.Servidor = QString();
        d.BaseDeDatos = archivo;
        d.Usuario = QStringLiteral("ADMIN");
        QString cadena;
        d.Conectar(false, 3, cadena, true, true);
        ASSERT_TRUE(d.Conectado()) << d.UltimoErrorConexion().toStdString();
        db::CrearEsquema(d);
        db::OpcionesDemo op;
        op.ordenes = 60;
        // Sixty work orders are enough for the tests below, which need more than three rows after
        // an unfiltered F2.
        db::GenerarDemo(d, op);
    }

    void SetUp() override {
        // The window's connection hook is swapped for one that does nothing. The old one is kept
        // in anterior_ so TearDown can put it back for later tests.
        anterior_ = EstablecerConexionVentana([] {});
        v = new Ventana;
        v->Cargar();
        v->show();
        ASSERT_TRUE(Esperar([&] { return v->isVisible(); }));
    }
    void TearDown() override {
        // v is a QPointer, so if the window was already destroyed, data() gives null and the
        // delete does nothing.
        delete v.data();
        EstablecerConexionVentana(anterior_);
    }

    GrillaFlex& Grilla() { return *v->MSFlexGrid1->Grilla(); }

    QPointer<Ventana> v;
    FuncionConectarVentana anterior_;
};

TEST_F(PruebaVentanaBusqueda, F2SinFiltrosEnviaElProcedimientoYLlenaLaGrilla) {
    const QString traza = prueba::CarpetaTemporalPrueba() + QStringLiteral("/traza.sql");
    QFile::remove(traza);
    // The trace variable is set only around the click. The search runs inside click(), since the
    // file is read right after.
    qputenv("LUMBRA_SQL_TRACE", traza.toLocal8Bit());
    v->CmdGrid->click();
    qunsetenv("LUMBRA_SQL_TRACE");

    QFile f(traza);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lineas = f.readAll().split('\n');
    // With every filter empty, the procedure gets an empty quoted argument.
    EXPECT_TRUE(lineas.contains(QByteArray("SQL> EXEC KV_CrossTabOT '' ")));

    GrillaFlex& g = Grilla();
    ASSERT_GT(g.Rows(), 3);
    // The last row holds the totals, so the loop below covers only rows 1 to Rows()-2.
    const int totales = g.Rows() - 1;
    const int ultimo = g.Cols() - 1;
    EXPECT_EQ(g.TextMatrix(0, ultimo), QStringLiteral("Ultimo Estado"));
    EXPECT_EQ(g.TextMatrix(0, 13), QStringLiteral("FH_Factura"));
    // Every data row has its work order; the link columns are bold; the last
    // state has its colour (black with white text when none).
    const int id = v->ObtieneIndex(QStringLiteral("IdComprobante"));
    // This guards the TextMatrix calls from a column index that is not in the grid.
    ASSERT_LT(id, g.Cols());
    int conEstado = 0;
    for (int f = 1; f < totales; ++f) {
        EXPECT_EQ(g.TextMatrix(f, id).size(), 13) << f;
        EXPECT_TRUE(g.Negrita(f, id));
        EXPECT_TRUE(g.ColorFondoPropio(f, ultimo).has_value());
        if (!g.TextMatrix(f, ultimo).isEmpty()) ++conEstado;
    }
    EXPECT_GT(conEstado, 0);
    // The yellow totals row under the amount columns.
    int amarillas = 0;
    for (int c = 0; c < g.Cols(); ++c)
        if (g.ColorFondoPropio(totales, c) == colores::Amarillo) ++amarillas;
    // Exactly five cells of the totals row have the yellow background.
    EXPECT_EQ(amarillas, 5);
    EXPECT_FALSE(v->CmdAbort->isVisible());
    EXPECT_FALSE(CargaEnCurso());
}

TEST_F(PruebaVentanaBusqueda, DobleClicEnElNumeroAbreElComprobante) {
    v->CmdGrid->click();
    GrillaFlex& g = Grilla();
    const int id = v->ObtieneIndex(QStringLiteral("IDCOMPROBANTE"));
    ASSERT_LT(id, g.Cols());
    // The double-click handler reads the grid's current cell, so row 1 and the work-order column
    // are made current before the signal is emitted by hand.
    g.SetRow(1);
    g.SetCol(id);
    const QString numero = g.TextMatrix(1, id);
    emit v->MSFlexGrid1->DblClick();
    EXPECT_EQ(v->LblEstado->text(), QStringLiteral("Doble clic para ver OT ") + numero);
    // This is checked before Predeterminada() is called, so the test stops if the double click
    // opened no detail window.
    ASSERT_TRUE(FrmConsCpteVtasDetalle::HayPredeterminada());
    FrmConsCpteVtasDetalle& detalle = FrmConsCpteVtasDetalle::Predeterminada();
    EXPECT_EQ(detalle.windowTitle(), QStringLiteral("Detalle del Comprobante OT ") + numero);
    EXPECT_TRUE(detalle.isVisible());
    detalle.close();
}

TEST_F(PruebaVentanaBusqueda, ResumenDeLaFilaYSusVinculos) {
    // Option 1 is the response-time mode, whose grid has 19 columns.
    v->OptOpcion[1]->click();
    v->CmdGrid->click();
    GrillaFlex& g = Grilla();
    ASSERT_EQ(g.Cols(), 19);
    ASSERT_GT(g.Rows(), 2);
    g.SetRow(1);
    g.SetCol(2);
    // A click on the work-order cell writes the row's summary page to a file and shows it in
    // WebBrowser1.
    emit v->MSFlexGrid1->Click();
    const QString archivo = v->ArchivoVistaPrevia();
    ASSERT_FALSE(archivo.isEmpty());
    EXPECT_TRUE(QFile::exists(archivo));
    EXPECT_TRUE(v->WebBrowser1->isVisible());

    const QString carpeta = QUrl::fromLocalFile(QFileInfo(archivo).absolutePath()).toString();
    // BeforeNavigate2 lets about:blank and the page's own file load, and refuses any outside
    // address.
    EXPECT_TRUE(v->WebBrowser1_BeforeNavigate2(QStringLiteral("about:blank")));
    EXPECT_TRUE(v->WebBrowser1_BeforeNavigate2(QUrl::fromLocalFile(archivo).toString()));
    EXPECT_FALSE(v->WebBrowser1_BeforeNavigate2(QStringLiteral("https://ejemplo.com/")));
    // A work-order link opens the detail window and stays on the page.
    const QString ot = g.TextMatrix(1, 2);
    // A link named ODT_ plus the number, in the page's folder, is refused as navigation. Instead,
    // the detail window for that order is opened.
    EXPECT_FALSE(v->WebBrowser1_BeforeNavigate2(carpeta + QStringLiteral("/ODT_") + ot));
    ASSERT_TRUE(FrmConsCpteVtasDetalle::HayPredeterminada());
    EXPECT_EQ(FrmConsCpteVtasDetalle::Predeterminada().windowTitle(),
              QStringLiteral("Detalle del Comprobante OT ") + ot);
    FrmConsCpteVtasDetalle::Predeterminada().close();
}

TEST_F(PruebaVentanaBusqueda, NoHaySegundaBusquedaNiExportacionMientrasCarga) {
    {
        // While this guard is alive, a load counts as running. So the search and the export are
        // turned away, and the grid keeps its two rows.
        GuardiaCarga otraCarga;
        v->OptOpcion[1]->click();
        v->CmdGrid->click();
        EXPECT_FALSE(v->ModoTiempoRespuesta);  // refused before it took the mode
        EXPECT_EQ(Grilla().Rows(), 2);
        v->CmdExpExcel->click();  // refused: nothing opens
    }
    // With the guard gone, the same click runs, and the response-time option is still checked.
    v->CmdGrid->click();
    EXPECT_TRUE(v->ModoTiempoRespuesta);
}

}  // namespace
