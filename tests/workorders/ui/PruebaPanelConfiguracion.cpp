// The column-configuration panel of the main window, used as a person would:
// the button opens it, fields are moved with the mouse, a name is typed and
// saved into TA_CONFIGURACION, a saved configuration is loaded with a double
// click and deleted, and the button closes the panel again.
#include "workorders/ui/FrmLumbra.h"

#include "ApoyoVentanas.h"
#include "frame/ConexionVentana.h"
#include "tests/lookups/apoyo/ApoyoConsultas.h"
#include "tests/support/BaseProceso.h"
#include "tests/support/CamposOrdenes.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace lumbra;
using namespace prueba_ui;

namespace {

// The window with the frame's look steps left out (they need the suite's
// settings, not the panel).
class Ventana : public FrmLumbra {
protected:
    void PasoConfigurarBarraEstado() override {}
    void PasoAplicarSkin() override {}
    void PasoAsignarIcono() override {}
};

QStringList Items(const QListWidget* l) {
    QStringList r;
    for (int i = 0; i < l->count(); ++i) r << l->item(i)->text().trimmed();
    return r;
}

QString Actual(const QListWidget* l) { return l->currentItem() ? l->currentItem()->text().trimmed() : QString(); }

// A click on the item of a list that reads `texto` (trimmed).
void ClicEnItem(QListWidget* l, const QString& texto, bool doble = false) {
    QListWidgetItem* item = nullptr;
    for (int i = 0; i < l->count() && !item; ++i)
        if (l->item(i)->text().trimmed() == texto) item = l->item(i);
    ASSERT_NE(item, nullptr) << texto.toStdString();
    l->scrollToItem(item);
    const QPoint p = l->visualItemRect(item).center();
    if (doble)
        DobleClic(l->viewport(), p);
    else
        Clic(l->viewport(), p);
    Eventos();
}

void Pulsar(QAbstractButton* b) {
    ASSERT_TRUE(b->isVisible()) << b->objectName().toStdString();
    Clic(b, b->rect().center());
    Eventos();
}

void Escribir(QLineEdit* caja, const QString& texto) {
    caja->setFocus();
    for (const QChar c : texto) Tecla(caja, c.toUpper().unicode(), QString(c));
    Eventos();
}

const QStringList Default = prueba::ColumnasPorDefecto();

class PanelConfiguracion : public prueba::BaseProcesoCon<Motor> {
protected:
    void SetUp() override {
        apoyo::ConectarConEsquema(GetParam());
        if (HasFatalFailure()) return;
        anterior_ = EstablecerConexionVentana([] {});
        v = new Ventana;
        v->Cargar();
        v->show();
        ASSERT_TRUE(Esperar([&] { return v->isVisible(); }));
        Eventos();
    }
    void TearDown() override {
        delete v.data();
        EstablecerConexionVentana(anterior_);
    }
    QPointer<Ventana> v;
    FuncionConectarVentana anterior_;
    apoyo::Operador operador_;
};

TEST_P(PanelConfiguracion, ArmarGuardarCargarYBorrarUnaConfiguracion) {
    apoyo::Ejecutar(
        QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio) "
                       "VALUES ('SPOTCfg_VIEJA', '|FECHA||CUENTA|', '', 'DATOS', 0)"));
    // At load the selected fields hold the default list; the panel and its
    // button are hidden.
    EXPECT_EQ(Items(v->lstSeleccionado), Default);
    EXPECT_TRUE(Items(v->lstTodos).isEmpty());
    EXPECT_FALSE(v->FrmConfiguracion->isVisible());
    EXPECT_FALSE(v->CmdConfigurar->isVisible());

    // The button opens the panel with the saved names.
    v->CmdConfigurar->click();
    Eventos();
    ASSERT_TRUE(v->FrmConfiguracion->isVisible());
    EXPECT_EQ(v->CmdConfigurar->text(), QStringLiteral("Ocultar Configuracion"));
    EXPECT_EQ(v->FrmConfiguracion->title(), QStringLiteral("Configuracion"));
    EXPECT_EQ(Items(v->LstConfig), QStringList{QStringLiteral("VIEJA")});
    // Its captions.
    EXPECT_EQ(v->lblAll->text(), QStringLiteral("Todos los campos"));
    EXPECT_EQ(v->lblSelected->text(), QStringLiteral("Campos Seleccionados"));
    EXPECT_EQ(v->lblNombreConfig->text(), QStringLiteral("Asignar un nombre a la configuracion Actual"));
    EXPECT_EQ(v->lblGuardadas->text(), QStringLiteral("Configuraciones Guardadas"));
    EXPECT_EQ(v->cmdAgregar->text(), QStringLiteral(">"));
    EXPECT_EQ(v->cmdAgregarTodos->text(), QStringLiteral(">>"));
    EXPECT_EQ(v->cmdQuitar->text(), QStringLiteral("<"));
    EXPECT_EQ(v->cmdQuitartodos->text(), QStringLiteral("<<"));
    EXPECT_EQ(v->CmdGuardaBorrador->text(), QStringLiteral("Guardar Configuracion"));
    EXPECT_EQ(v->CmdGuardaBorrador->toolTip(), QStringLiteral("Guarda Borrador"));
    EXPECT_EQ(v->CmdVaciar->text(), QStringLiteral("Borrar Configuracion"));
    EXPECT_EQ(v->CmdVaciar->toolTip(), QStringLiteral("Borra todos los Items ingresados"));
    EXPECT_EQ(v->TxtConfig->toolTip(), QStringLiteral("Para guardar un borrador debe asignarle un nombre"));
    EXPECT_EQ(v->TxtConfig->maxLength(), 30);

    // "CUENTA" goes back to all fields; "TC" goes one place down.
    ClicEnItem(v->lstSeleccionado, QStringLiteral("CUENTA"));
    Pulsar(v->cmdQuitar);
    EXPECT_EQ(Items(v->lstTodos), QStringList{QStringLiteral("CUENTA")});
    EXPECT_EQ(Actual(v->lstTodos), QStringLiteral("CUENTA"));
    EXPECT_EQ(Actual(v->lstSeleccionado), QStringLiteral("NOMBRE"));  // the one at the removed place
    ClicEnItem(v->lstSeleccionado, QStringLiteral("TC"));
    Pulsar(v->cmdBajar);
    Pulsar(v->cmdSubir);
    Pulsar(v->cmdBajar);
    EXPECT_EQ(Actual(v->lstSeleccionado), QStringLiteral("TC"));
    const QStringList elegidos{QStringLiteral("IDCOMPROBANTE"),
                               QStringLiteral("TC"),
                               QStringLiteral("FECHA"),
                               QStringLiteral("FECHAESTINICIO"),
                               QStringLiteral("FECHAESTFIN"),
                               QStringLiteral("NOMBRE"),
                               QStringLiteral("ImporteInsumos"),
                               QStringLiteral("ImporteServicios"),
                               QStringLiteral("ImporteOtrosConceptos")};
    EXPECT_EQ(Items(v->lstSeleccionado), elegidos);

    // Saved under a typed name: stored in capitals, listed among the names.
    Escribir(v->TxtConfig, QStringLiteral("mi vista"));
    EXPECT_EQ(v->TxtConfig->text(), QStringLiteral("mi vista"));
    Pulsar(v->CmdGuardaBorrador);
    EXPECT_EQ(apoyo::Valor(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'SPOTCFG_MI VISTA'")),
              elegidos.join(QLatin1Char('|')) + QLatin1Char('|'));
    EXPECT_EQ(apoyo::Valor(QStringLiteral("SELECT Grupo FROM TA_CONFIGURACION WHERE CLAVE = 'SPOTCFG_MI VISTA'")),
              QStringLiteral("DATOS"));
    EXPECT_EQ(Items(v->LstConfig), (QStringList{QStringLiteral("MI VISTA"), QStringLiteral("VIEJA")}));

    // A double click on a saved name loads it: its fields selected, the
    // others among all fields.
    ClicEnItem(v->LstConfig, QStringLiteral("VIEJA"), true);
    EXPECT_EQ(v->TxtConfig->text(), QStringLiteral("VIEJA"));
    EXPECT_EQ(Items(v->lstSeleccionado), (QStringList{QStringLiteral("FECHA"), QStringLiteral("CUENTA")}));
    QStringList resto = Default;
    resto.removeAll(QStringLiteral("FECHA"));
    resto.removeAll(QStringLiteral("CUENTA"));
    EXPECT_EQ(Items(v->lstTodos), resto);

    // ">" then ">>" move the fields across.
    ClicEnItem(v->lstTodos, QStringLiteral("NOMBRE"));
    Pulsar(v->cmdAgregar);
    EXPECT_EQ(Items(v->lstSeleccionado).last(), QStringLiteral("NOMBRE"));
    EXPECT_EQ(Actual(v->lstSeleccionado), QStringLiteral("NOMBRE"));
    Pulsar(v->cmdAgregarTodos);
    EXPECT_TRUE(Items(v->lstTodos).isEmpty());
    EXPECT_EQ(Items(v->lstSeleccionado).size(), 10);
    Pulsar(v->cmdQuitartodos);
    EXPECT_TRUE(Items(v->lstSeleccionado).isEmpty());
    EXPECT_EQ(Actual(v->lstTodos), Items(v->lstTodos).last());

    // The name typed in small letters deletes the row saved in capitals.
    v->TxtConfig->clear();
    Escribir(v->TxtConfig, QStringLiteral("mi vista"));
    Pulsar(v->CmdVaciar);
    EXPECT_EQ(
        apoyo::Valor(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE LIKE 'SPOTCfg_%'")).trimmed(),
        QStringLiteral("1"));
    EXPECT_EQ(Items(v->LstConfig), QStringList{QStringLiteral("VIEJA")});
    EXPECT_TRUE(operador_.vistos.isEmpty());

    const QString captura = QString::fromLocal8Bit(qgetenv("LUMBRA_CAPTURAS"));
    if (!captura.isEmpty()) v->grab().save(QDir(captura).filePath(QStringLiteral("panel-configuracion.png")));

    // The button closes it again.
    v->CmdConfigurar->click();
    Eventos();
    EXPECT_FALSE(v->FrmConfiguracion->isVisible());
    EXPECT_EQ(v->CmdConfigurar->text(), QStringLiteral("Ver Configuracion"));
}

INSTANTIATE_TEST_SUITE_P(Motores, PanelConfiguracion, ::testing::ValuesIn(prueba::Motores()),
                         prueba::NombreParametroMotor());

}  // namespace
