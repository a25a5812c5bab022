// Named column configurations: the moves of the two lists and the saved
// configurations in TA_CONFIGURACION.
#include "frame/Configuracion.h"
#include "tests/lookups/apoyo/ApoyoConsultas.h"
#include "tests/support/BaseProceso.h"
#include "tests/support/CamposOrdenes.h"
#include "workorders/columnas/ConfiguracionColumnas.h"

#include <gtest/gtest.h>

using namespace lumbra;
using apoyo::Ejecutar;
using apoyo::Valor;

namespace {

QStringList Recortados(const QStringList& l) {
    QStringList r;
    for (const QString& s : l) r << s.trimmed();
    return r;
}

const QStringList Default = prueba::ColumnasPorDefecto();

TEST(ListasDeCampos, CargarYMover) {
    ConfiguracionColumnas c;
    c.CargarCampos();
    ASSERT_EQ(c.Seleccionado.Items.size(), 10);
    EXPECT_EQ(c.Seleccionado.Items[0], QStringLiteral("TC"));
    EXPECT_EQ(c.Seleccionado.Items[1], QStringLiteral(" IDCOMPROBANTE"));  // keeps the blank after the comma
    EXPECT_TRUE(c.Todos.Items.isEmpty());

    c.CargarTodos();
    EXPECT_EQ(Recortados(c.Todos.Items), Default);
    EXPECT_TRUE(c.Seleccionado.Items.isEmpty());

    // ">" on the last item: the one before becomes current.
    c.Todos.Actual = 9;
    c.Agregar();
    EXPECT_EQ(Recortados(c.Seleccionado.Items), QStringList{QStringLiteral("ImporteOtrosConceptos")});
    EXPECT_EQ(c.Todos.Actual, 8);
    EXPECT_EQ(c.Seleccionado.Actual, 0);
    // ">" in the middle: the item at the removed place becomes current.
    c.Todos.Actual = 0;
    c.Agregar();
    EXPECT_EQ(c.Todos.Actual, 0);
    EXPECT_EQ(c.Todos.TextoActual().trimmed(), QStringLiteral("IDCOMPROBANTE"));
    EXPECT_EQ(c.Seleccionado.Actual, 1);

    // Up and down, and their ends.
    c.Subir();
    EXPECT_EQ(Recortados(c.Seleccionado.Items),
              (QStringList{QStringLiteral("TC"), QStringLiteral("ImporteOtrosConceptos")}));
    EXPECT_EQ(c.Seleccionado.Actual, 0);
    c.Subir();
    EXPECT_EQ(c.Seleccionado.Items[0], QStringLiteral("TC"));
    c.Seleccionado.Actual = 1;
    c.Bajar();
    EXPECT_EQ(c.Seleccionado.Actual, 1);
    c.Seleccionado.Actual = 0;
    c.Bajar();
    EXPECT_EQ(Recortados(c.Seleccionado.Items),
              (QStringList{QStringLiteral("ImporteOtrosConceptos"), QStringLiteral("TC")}));
    EXPECT_EQ(c.Seleccionado.Actual, 1);

    // "<": back to the end of all fields, current there.
    c.Quitar();
    EXPECT_EQ(c.Todos.Items.last(), QStringLiteral("TC"));
    EXPECT_EQ(c.Todos.Actual, c.Todos.Items.size() - 1);
    EXPECT_EQ(c.Seleccionado.Actual, 0);

    // ">>" and "<<".
    c.AgregarTodos();
    EXPECT_TRUE(c.Todos.Items.isEmpty());
    EXPECT_EQ(c.Seleccionado.Items.size(), 10);
    EXPECT_EQ(c.Seleccionado.Actual, 0);
    c.QuitarTodos();
    EXPECT_EQ(c.Todos.Items.size(), 10);
    EXPECT_EQ(c.Todos.Actual, 9);
    EXPECT_TRUE(c.Seleccionado.Items.isEmpty());

    // Nothing to move: nothing happens.
    c.Quitar();
    c.Subir();
    c.Bajar();
    c.Todos.Actual = -1;
    c.Agregar();
    EXPECT_TRUE(c.Seleccionado.Items.isEmpty());
}

TEST(ListasDeCampos, ValoresGuardados) {
    EXPECT_EQ(ConfiguracionColumnas::ValorGuardado({QStringLiteral("TC"), QStringLiteral(" IDCOMPROBANTE")}),
              QStringLiteral("TC|IDCOMPROBANTE|"));
    EXPECT_EQ(ConfiguracionColumnas::ValorGuardado({}), QString());
    const struct {
        const char* valor;
        QStringList nombres;
    } casos[] = {
        {"TC|IDCOMPROBANTE|", {QStringLiteral("TC"), QStringLiteral("IDCOMPROBANTE")}},
        {"|TC|IDCOMPROBANTE|", {QStringLiteral("TC"), QStringLiteral("IDCOMPROBANTE")}},
        {"TC||FECHA|", {QStringLiteral("TC"), QStringLiteral("FECHA")}},
        {"TC|FECHA", {QStringLiteral("TC"), QStringLiteral("FECHA")}},  // no closing bar
        {"FECHA", {QStringLiteral("FECHA")}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Recortados(ConfiguracionColumnas::NombresGuardados(QString::fromLatin1(c.valor))), c.nombres)
            << c.valor;
    EXPECT_EQ(ConfiguracionColumnas::SentenciaBorrar(QStringLiteral(" D'Amico ")),
              QStringLiteral("DELETE ta_configuracion WHERE CLAVE = 'SPOTCfg_D''Amico'"));
}

class Configuraciones : public prueba::BaseProcesoCon<Motor> {
protected:
    void SetUp() override {
        apoyo::ConectarConEsquema(GetParam());
        c_.CargarCampos();
    }
    apoyo::CarpetaPrivada carpeta_;
    ConfiguracionColumnas c_;
    apoyo::Operador operador_;
};

TEST_P(Configuraciones, GuardarListarCargarBorrar) {
    // Empty name: nothing saved, the list is read all the same.
    c_.NombreConfig = QStringLiteral("  ");
    c_.GuardaBorrador();
    EXPECT_TRUE(c_.Guardadas.Items.isEmpty());

    c_.CargarTodos();
    c_.Todos.Actual = 0;
    c_.Agregar();  // TC
    c_.Todos.Actual = 0;
    c_.Agregar();  // IDCOMPROBANTE
    c_.NombreConfig = QStringLiteral(" ventas ");
    c_.GuardaBorrador();
    EXPECT_EQ(Valor(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'SPOTCFG_VENTAS'")),
              QStringLiteral("TC|IDCOMPROBANTE|"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT Grupo FROM TA_CONFIGURACION WHERE CLAVE = 'SPOTCFG_VENTAS'")).trimmed(),
              QStringLiteral("DATOS"));
    // Listed in capitals, as the store keeps the key.
    EXPECT_EQ(c_.Guardadas.Items, QStringList{QStringLiteral("VENTAS")});

    // Loaded back in either letter case.
    c_.CargarCampos();
    c_.Guardadas.Actual = 0;
    c_.ElegirGuardada();
    EXPECT_EQ(c_.NombreConfig, QStringLiteral("VENTAS"));
    EXPECT_EQ(Recortados(c_.Seleccionado.Items), (QStringList{QStringLiteral("TC"), QStringLiteral("IDCOMPROBANTE")}));
    EXPECT_EQ(c_.Todos.Items.size(), 8);
    c_.CargarCampos();
    c_.NombreConfig = QStringLiteral("Ventas");
    c_.LeerCampos();
    EXPECT_EQ(c_.Seleccionado.Items.size(), 2);

    // Deleted as typed.
    c_.NombreConfig = QStringLiteral("vEnTaS");
    EXPECT_EQ(c_.Vaciar(), QString());
    EXPECT_TRUE(c_.Guardadas.Items.isEmpty());
    EXPECT_TRUE(operador_.vistos.isEmpty());
}

TEST_P(Configuraciones, ValoresRaros) {
    // A name with an apostrophe stays inside its literal.
    c_.NombreConfig = QStringLiteral("D'Amico");
    c_.GuardaBorrador();
    EXPECT_EQ(c_.Guardadas.Items, QStringList{QStringLiteral("D'AMICO")});
    c_.Vaciar();
    EXPECT_TRUE(c_.Guardadas.Items.isEmpty());
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIGURACION")), QStringLiteral("0"));

    // An empty selection stores the empty value; loading it changes nothing.
    c_.Seleccionado = {};
    c_.NombreConfig = QStringLiteral("nada");
    c_.GuardaBorrador();
    c_.CargarCampos();
    c_.LeerCampos();
    EXPECT_EQ(c_.Seleccionado.Items.size(), 10);

    // A missing name (one blank from the store) loads nothing either.
    c_.NombreConfig = QStringLiteral("no existe");
    c_.LeerCampos();
    EXPECT_EQ(c_.Seleccionado.Items.size(), 10);

    // A value whose last name lacks its closing bar is read whole.
    Ejecutar(
        QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, ValorAux, Grupo, PoliticaNegocio) VALUES "
                       "('SPOTCFG_SINBARRA', '|TC||FECHA|NOMBRE', '', 'DATOS', 0)"));
    c_.NombreConfig = QStringLiteral("sinbarra");
    c_.LeerCampos();
    EXPECT_EQ(Recortados(c_.Seleccionado.Items),
              (QStringList{QStringLiteral("TC"), QStringLiteral("FECHA"), QStringLiteral("NOMBRE")}));
    EXPECT_EQ(c_.Todos.Items.size(), 7);
    EXPECT_FALSE(Recortados(c_.Todos.Items).contains(QStringLiteral("NOMBRE")));
}

INSTANTIATE_TEST_SUITE_P(Motores, Configuraciones, ::testing::ValuesIn(prueba::Motores()),
                         prueba::NombreParametroMotor());

}  // namespace
