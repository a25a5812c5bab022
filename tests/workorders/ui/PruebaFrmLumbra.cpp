#include "workorders/ui/FrmLumbra.h"

#include "ApoyoVentanas.h"
#include "frame/ConexionVentana.h"
#include "library/ui/clsFormulario.h"
#include "tests/support/BaseProceso.h"
#include "workorders/busqueda/EjecutarBusqueda.h"

#include <QDir>
#include <QScreen>

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <stdexcept>

using namespace lumbra;
using namespace prueba_ui;

namespace {

// The window with the steps of the other parts recorded instead of run.
class VentanaPrueba : public FrmLumbra {
public:
    QStringList pasos;
    int busquedas = 0;
    QList<int> consultas;  // CampoActual of each lookup
    bool fallaSkin = false;

protected:
    void PasoConfigurarBarraEstado() override { pasos << "ConfigurarBarraEstado"; }
    void PasoAplicarSkin() override {
        pasos << "AplicarSkin";
        if (fallaSkin) throw std::runtime_error("skin file missing");
    }
    void PasoAsignarIcono() override { pasos << "AsignarIcono"; }
    void CargarCampos() override { pasos << "CargarCampos " + CamposDefault; }
    void ConsultarCampo() override { consultas << CampoActual; }
    void PasoBusqueda() override { ++busquedas; }
};

class FrmLumbraPrueba : public prueba::BaseProceso {
protected:
    void SetUp() override {
        v = new VentanaPrueba;
        anterior = EstablecerConexionVentana([this] { v->pasos << "ConectarBase"; });
    }
    void TearDown() override {
        EstablecerConexionVentana(anterior);
        delete v.data();
    }
    // Loads and shows the window as the program does.
    void Abrir() {
        v->Cargar();
        v->show();
        ASSERT_TRUE(Esperar([&] { return v->isVisible(); }));
        Eventos();
    }
    QLineEdit* Caja(const char* campo) {
        const int i = Formulario().IndiceCampo(QString::fromLatin1(campo), v->TxtFields);
        return i < 0 ? nullptr : v->TxtFields[i];
    }
    // Visibility of every widget of the window (the browser's insides aside).
    std::map<QWidget*, bool> Visibles() {
        std::map<QWidget*, bool> r;
        for (QWidget* w : v->findChildren<QWidget*>())
            if (!v->WebBrowser1->isAncestorOf(w)) r[w] = w->isVisible();
        return r;
    }

    QPointer<VentanaPrueba> v;
    FuncionConectarVentana anterior;
};

}  // namespace

TEST_F(FrmLumbraPrueba, LaCargaSigueSuOrden) {
    v->Cargar();
    v->Cargar();  // only once
    EXPECT_EQ(v->pasos, QStringList({"ConectarBase", "ConfigurarBarraEstado", "AplicarSkin", "AsignarIcono",
                                     "CargarCampos TC, IDCOMPROBANTE, FECHA, FECHAESTINICIO, FECHAESTFIN, CUENTA, "
                                     "NOMBRE, ImporteInsumos, ImporteServicios, ImporteOtrosConceptos"}));
}

TEST_F(FrmLumbraPrueba, UnSkinQueFallaNoDetieneLaCarga) {
    v->fallaSkin = true;
    v->Cargar();
    EXPECT_TRUE(v->pasos.contains("AsignarIcono"));
    EXPECT_EQ(v->CamposDefault.left(3), "TC,");
}

TEST_F(FrmLumbraPrueba, EstadoAlAbrir) {
    Abrir();
    EXPECT_EQ(v->windowTitle(), "Lumbra");
    EXPECT_TRUE(v->windowState() & Qt::WindowMaximized);
    // Work-order mode, the pane hidden.
    EXPECT_TRUE(v->OptOpcion[0]->isChecked());
    EXPECT_EQ(v->OptOpcion[0]->text(), "Lumbra");
    EXPECT_EQ(v->OptOpcion[1]->text(), "Tiempo de Respuesta");
    EXPECT_FALSE(v->ModoTiempoRespuesta);
    EXPECT_FALSE(v->WebBrowser1->isVisible());
    EXPECT_FALSE(v->WebBrowser1->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled));
    // Due dates and state visible, with their captions.
    for (const char* campo : {"Vto_desde", "Vto_Hasta", "Status", "Fecha_desde", "Letra_Desde", "Cuenta_hasta"}) {
        ASSERT_NE(Caja(campo), nullptr) << campo;
        EXPECT_TRUE(Caja(campo)->isVisible()) << campo;
    }
    EXPECT_TRUE(v->Label1[3]->isVisible());
    EXPECT_EQ(v->Label1[3]->text(), "Fecha Vencimiento");
    EXPECT_TRUE(v->Label1[1]->isVisible());
    // The stock dates, the first two order options and the configuration
    // button are never shown; the abort button is hidden at start.
    EXPECT_FALSE(Caja("FhStock_desde")->isVisible());
    EXPECT_FALSE(Caja("FhStock_Hasta")->isVisible());
    EXPECT_FALSE(v->OptOrdenes[0]->isVisible());
    EXPECT_FALSE(v->OptOrdenes[1]->isVisible());
    EXPECT_FALSE(v->CmdConfigurar->isVisible());
    EXPECT_FALSE(v->CmdAbort->isVisible());
    EXPECT_EQ(v->CmdAbort->text(), "CANCELAR LECTURA...");
    // "&Todas" chosen.
    EXPECT_TRUE(v->OptOrdenes[2]->isChecked());
    EXPECT_EQ(v->OptOrdenes[2]->text(), "&Todas");
    EXPECT_EQ(v->OptOrdenes[3]->text(), "Facturada&s");
    EXPECT_FALSE(v->OptOrdenes[3]->isChecked());
    // Window variables.
    EXPECT_EQ(v->CampoActual, 0);
    EXPECT_FALSE(v->CancelarLectura);
    EXPECT_TRUE(v->Rangos.isEmpty());
    // Buttons.
    EXPECT_EQ(v->CmdGrid->text(), "F2 &Buscar");
    EXPECT_EQ(v->CmdConsulta->text(), "F5 C&onsultar");
    EXPECT_EQ(v->CmdExpExcel->text(), "&Exportar Excel");
    EXPECT_EQ(v->CmdExpExcel->toolTip(), "Exportar a Excel");
    EXPECT_EQ(v->CmdCancelar->text(), "&Cerrar");
    EXPECT_EQ(v->Frame1[2]->title(), "Parametros de Consulta");
    // The grid: one fixed row, no fixed column.
    EXPECT_EQ(v->MSFlexGrid1->Grilla()->FixedRows(), 1);
    EXPECT_EQ(v->MSFlexGrid1->Grilla()->FixedCols(), 0);
}

// Where nothing maximizes the window (a bare X server), it opens at its own
// size: the buttons, the progress bar, the status label holding the
// search's waiting text and the mode options all lie whole inside it, and
// the window is no larger than the screen's free area. With LUMBRA_CAPTURAS
// naming a folder, a picture of the window is saved there.
TEST_F(FrmLumbraPrueba, AlAbrirSeVenEnterosLosBotonesElEstadoYLosModos) {
    Abrir();
    v->LblEstado->setText(QString::fromLatin1(TextoConsultando));
    v->LblEstado->adjustSize();
    Eventos();
    const QString carpeta = qEnvironmentVariable("LUMBRA_CAPTURAS");
    if (!carpeta.isEmpty()) v->grab().save(QDir(carpeta).filePath(QStringLiteral("ventana-inicial.png")));

    const QRect ventana = v->rect();
    ASSERT_NE(v->screen(), nullptr);
    const QSize libre = v->screen()->availableGeometry().size();
    EXPECT_LE(v->width(), libre.width());
    EXPECT_LE(v->height(), libre.height());
    QList<QWidget*> zona = v->FrmParam->findChildren<QWidget*>();
    zona << v->Frame2 << v->Frame2->findChildren<QWidget*>();
    int vistos = 0;
    for (QWidget* w : zona) {
        if (!w->isVisibleTo(v)) continue;
        ++vistos;
        const QRect r(w->mapTo(v, QPoint(0, 0)), w->size());
        EXPECT_TRUE(ventana.contains(r)) << w->objectName().toStdString() << " at " << r.x() << "," << r.y() << " size "
                                         << r.width() << "x" << r.height() << ", window " << ventana.width() << "x"
                                         << ventana.height();
        EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry())) << w->objectName().toStdString();
    }
    // Four buttons, the bar, the label, the mode frame and its two options.
    EXPECT_EQ(vistos, 9);
}

TEST_F(FrmLumbraPrueba, CajasConSuCampoSuTagYSuLargo) {
    struct {
        const char* campo;
        const char* tag;
        int largo;
        int indice;
    } casos[] = {
        {"fecha_desde", "fecha", 10, 8},
        {"FHFAC_HASTA", "fecha", 10, 4},
        {"Sucursal_desde", "", 32767, 0},
        {"Letra_Desde", "", 1, 2},
        {"Motivo_desde", "V_TA_MOTIVOVTA", 15, 15},
        {"Tecnico_hasta", "tecnico", 10, 13},
        {"Cuenta_desde", "Cuenta", 10, 7},
        {"status", "v_ta_status", 10, 6},
    };
    for (const auto& c : casos) {
        const int i = Formulario().IndiceCampo(QString::fromLatin1(c.campo), v->TxtFields);
        EXPECT_EQ(i, c.indice) << c.campo;
        ASSERT_GE(i, 0);
        EXPECT_EQ(v->TxtFields[i]->property("Tag").toString(), c.tag) << c.campo;
        EXPECT_EQ(v->TxtFields[i]->maxLength(), c.largo) << c.campo;
    }
}

TEST_F(FrmLumbraPrueba, ElCambioDeModoOcultaSoloLoQueNombra) {
    Abrir();
    Caja("Status")->setText("5");
    const auto antes = Visibles();
    const int anchoGrilla = v->MSFlexGrid1->width();

    v->OptOpcion[1]->click();
    Eventos();
    const auto despues = Visibles();
    std::set<QWidget*> cambiados;
    for (const auto& [w, visible] : antes)
        if (despues.at(w) != visible) cambiados.insert(w);
    const std::set<QWidget*> esperados = {Caja("Vto_desde"), Caja("Vto_Hasta"), Caja("Status"),
                                          v->Label1[3],      v->Label2[3],      v->Label1[1]};
    EXPECT_EQ(cambiados, esperados);
    for (QWidget* w : esperados) EXPECT_FALSE(w->isVisible());
    // The layout waits for the next search: same grid, no pane.
    EXPECT_FALSE(v->ModoTiempoRespuesta);
    EXPECT_EQ(v->MSFlexGrid1->width(), anchoGrilla);
    EXPECT_FALSE(v->WebBrowser1->isVisible());
    EXPECT_EQ(v->busquedas, 0);

    v->OptOpcion[0]->click();
    Eventos();
    for (QWidget* w : esperados) EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(Caja("Status")->text(), "5");  // values typed stay
}

TEST_F(FrmLumbraPrueba, LaBusquedaTomaElModoYDisponeLaVentana) {
    Abrir();
    v->showNormal();
    v->resize(1333, 800);
    ASSERT_TRUE(Esperar([&] { return v->width() == 1333 && v->height() == 800; }));
    Eventos();
    const Disposicion ordenes = v->DisposicionActual();
    EXPECT_EQ(ordenes.AnchoDetalle, v->TwipsX(1333) - 400);
    EXPECT_EQ(ordenes.AltoDetalle, v->TwipsY(800) - (1695 + 600));
    EXPECT_EQ(v->FrmDetalle->width(), v->PxX(ordenes.AnchoDetalle));
    EXPECT_EQ(v->MSFlexGrid1->width(), v->PxX(ordenes.AnchoDetalle - 100));
    EXPECT_EQ(v->FrmParam->width(), v->PxX(v->TwipsX(1333)));

    v->OptOpcion[1]->click();
    v->CmdGrid->click();
    Eventos();
    EXPECT_EQ(v->busquedas, 1);
    EXPECT_TRUE(v->ModoTiempoRespuesta);
    const Disposicion tr = v->DisposicionActual();
    EXPECT_EQ(tr.AnchoGrilla, ordenes.AnchoDetalle - 100 - 4500);
    EXPECT_EQ(v->MSFlexGrid1->width(), v->PxX(tr.AnchoGrilla));
    ASSERT_TRUE(v->WebBrowser1->isVisible());
    EXPECT_EQ(v->WebBrowser1->geometry(),
              QRect(v->PxX(tr.AnchoGrilla + 10), v->PxY(120 + 20), v->PxX(4500), v->PxY(tr.AltoGrilla)));

    // Back to work orders: the pane goes at the next search.
    v->OptOpcion[0]->click();
    EXPECT_TRUE(v->WebBrowser1->isVisible());
    v->CmdGrid->click();
    EXPECT_FALSE(v->ModoTiempoRespuesta);
    EXPECT_FALSE(v->WebBrowser1->isVisible());
}

TEST_F(FrmLumbraPrueba, F2BuscaYF5ConsultaLaUltimaCaja) {
    Abrir();
    QLineEdit* tecnico = Caja("Tecnico_desde");
    tecnico->setFocus();
    QFocusEvent foco(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(tecnico, &foco);
    EXPECT_EQ(v->CampoActual, 12);

    Tecla(tecnico, Qt::Key_F2);
    EXPECT_EQ(v->busquedas, 1);
    Tecla(tecnico, Qt::Key_F5);
    EXPECT_EQ(v->consultas, QList<int>({12}));
    // The grid has the focus: the keys still reach the window first.
    v->MSFlexGrid1->setFocus();
    Tecla(v->MSFlexGrid1, Qt::Key_F2);
    EXPECT_EQ(v->busquedas, 2);
    // Other keys pass on to the box.
    tecnico->setFocus();
    Tecla(tecnico, Qt::Key_A, "a");
    EXPECT_EQ(tecnico->text(), "a");
    EXPECT_EQ(v->busquedas, 2);
}

TEST_F(FrmLumbraPrueba, ClicDerechoConsultaLaCajaPulsada) {
    Abrir();
    Caja("Fecha_desde")->setFocus();
    Clic(Caja("Cuenta_hasta"), QPoint(5, 5), Qt::RightButton);
    EXPECT_EQ(v->CampoActual, 16);
    EXPECT_EQ(v->consultas, QList<int>({16}));
    // The left button only makes it the current box.
    Clic(Caja("Motivo_desde"), QPoint(5, 5));
    EXPECT_EQ(v->CampoActual, 15);
    EXPECT_EQ(v->consultas.size(), 1);
    v->CmdConsulta->click();
    EXPECT_EQ(v->consultas, QList<int>({16, 15}));
}

TEST_F(FrmLumbraPrueba, EnterPasaDeCajaYCopiaLaFechaDeFactura) {
    Abrir();
    QLineEdit* desde = Caja("FhFac_desde");
    QLineEdit* hasta = Caja("FhFac_Hasta");
    desde->setFocus();
    desde->setText("01/12/2026");
    Tecla(desde, Qt::Key_Return, "\r");
    EXPECT_EQ(hasta->text(), "01/12/2026");
    EXPECT_EQ(v->focusWidget(), hasta);
    // A to-date already typed stays.
    hasta->setText("31/12/2026");
    desde->setText("05/12/2026");
    desde->setFocus();
    Tecla(desde, Qt::Key_Return, "\r");
    EXPECT_EQ(hasta->text(), "31/12/2026");
    // The number is not copied into the letter box; the focus moves on.
    QLineEdit* nro = Caja("Nro_desde");
    nro->setFocus();
    nro->setText("25");
    Tecla(nro, Qt::Key_Return, "\r");
    EXPECT_EQ(Caja("Letra_Desde")->text(), "");
    EXPECT_EQ(v->focusWidget(), Caja("Letra_Desde"));
}

TEST_F(FrmLumbraPrueba, CancelarLecturaYCerrar) {
    Abrir();
    v->CmdAbort->show();
    v->CmdAbort->click();
    EXPECT_TRUE(v->CancelarLectura);
    EXPECT_FALSE(v->CmdAbort->isVisible());

    v->CmdCancelar->click();
    EXPECT_FALSE(v->isVisible());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(v.isNull());  // unloaded
}

TEST_F(FrmLumbraPrueba, ObtieneIndexSobreLaGrilla) {
    GrillaFlex* g = v->MSFlexGrid1->Grilla();
    EXPECT_EQ(v->ObtieneIndex("IdComprobante"), 2);  // two columns, no header: Cols
    g->SetCols(4);
    g->SetTextMatrix(0, 1, " IDCOMPROBANTE ");
    g->SetTextMatrix(0, 3, "Ultimo Estado");
    EXPECT_EQ(v->ObtieneIndex("idcomprobante"), 1);
    EXPECT_EQ(v->ObtieneIndex("  ultimo estado"), 3);
    EXPECT_EQ(v->ObtieneIndex("NroFactura"), 4);
}

TEST(InstanciaLumbra, UnaSolaHastaQueSeDescarga) {
    auto anterior = EstablecerConexionVentana([] {});
    EXPECT_FALSE(FrmLumbra::HayInstancia());
    QPointer<FrmLumbra> a = FrmLumbra::Instancia();
    EXPECT_EQ(FrmLumbra::Instancia(), a.data());
    a->Form_Unload();
    EXPECT_FALSE(FrmLumbra::HayInstancia());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(a.isNull());
    EstablecerConexionVentana(anterior);
}

TEST(UnidadesLumbra, AnchoDeLetrasX) {
    FrmLumbra v;
    EXPECT_EQ(v.AnchoX(0), 0);
    EXPECT_GT(v.AnchoX(10), 0);
    // Rounded as a whole: ten letters are about ten times one.
    EXPECT_NEAR(v.AnchoX(10), 10 * v.AnchoX(1), 10 * 15);
    EXPECT_GT(v.AltoM(), 0);
    // An inch at the screen's resolution, widened as the window's font is
    // wider than the design's; the grid measures with the same scale.
    EXPECT_GE(v.FactorEscala(), 1.0);
    EXPECT_EQ(v.PxX(1440), int(std::lround(v.logicalDpiX() * v.FactorEscala())));
    EXPECT_DOUBLE_EQ(v.MSFlexGrid1->PixelesPorTwipX(), v.logicalDpiX() * v.FactorEscala() / 1440.0);
    v.MSFlexGrid1->Grilla()->SetColWidth(0, v.AnchoX(14));
    QApplication::processEvents();
    const int anchoTexto = QFontMetrics(v.font()).horizontalAdvance(QString(14, 'X'));
    EXPECT_NEAR(v.MSFlexGrid1->columnWidth(0), anchoTexto, 1);
    // A larger font scales the design further.
    const double antes = v.FactorEscala();
    QFont f = v.font();
    f.setPointSizeF(f.pointSizeF() * 2);
    v.setFont(f);
    EXPECT_GT(v.FactorEscala(), antes);
    EXPECT_EQ(v.MSFlexGrid1->width() > 0, true);
}
