// The process's state a test may change, all of it back when the test ends:
// the session of the start-up, the configuration, the operator's hook, the
// report object and its engine's destinations, and the main connection.
#include "frame/ConectarBase.h"
#include "frame/Configuracion.h"
#include "frame/RegistraError.h"
#include "library/base/EstadoProceso.h"
#include "library/base/Regional.h"
#include "library/datos/clsDatos.h"
#include "library/reporte/Motor.h"
#include "library/reporte/clsReporte.h"
#include "tests/support/BaseEmpresa.h"
#include "tests/support/BaseProceso.h"

#include <gtest/gtest.h>

using namespace lumbra;

namespace {

class EstadoFrame : public prueba::BaseProcesoCon<Motor> {};

TEST_P(EstadoFrame, TodoLoQueUnaPruebaCambiaVuelve) {
    // The pieces EstadoProceso saves by name must include each one this test changes.
    const QStringList piezas = EstadoProceso::Piezas();
    for (const char* p : {"regional", "objeto de reporte", "motor de reportes", "conexiones", "UsuarioLogeado", "Caja",
                          "ConfiguracionGlobal", "mensajes", "manejador de errores de datos"})
        EXPECT_TRUE(piezas.contains(QString::fromLatin1(p))) << p;

    // Saved while the main connection is still closed, so restoring must close the connection
    // opened below.
    const EstadoProceso copia = EstadoProceso::Guardar();
    ASSERT_FALSE(Datos().Conectado());
    prueba::ConectarEmpresa(GetParam());
    ASSERT_TRUE(Datos().Conectado());
    UsuarioLogeado = QStringLiteral("ANA");
    Caja = QStringLiteral("7");
    ParametroAdicional = QStringLiteral("X");
    RutaPrograma = QStringLiteral("/otra/");
    TablaConfiguracion = QStringLiteral("OTRA");
    ConfiguracionGlobal.UsaConsultaLike = !ConfiguracionGlobal.UsaConsultaLike;
    ConfiguracionGlobal.TituloClientes = QStringLiteral("Socios");
    Regional().DigitosMoneda = 4;
    // The report destination, print file, engine screen hook, operator message function and data
    // error handler are each replaced, to check that each comes back.
    reporte::Reporte().Destino = reporte::Reporte().DestinoArchivo;
    reporte::Reporte().ImprimirEnArchivo(QStringLiteral("/tmp/x.pdf"));
    reporte::MotorReporte::Instancia().Pantalla = [](const QString&, const reporte::Productor&) {};
    EstablecerFuncionMensaje([](const QString&, int, const QString&) { return RespuestaCancelar; });
    clsDatos::SetManejadorError([](const ErrorLibreria&, int, const QString&) { return 1; });

    copia.Restaurar();
    EXPECT_FALSE(Datos().Conectado());
    EXPECT_TRUE(UsuarioLogeado.isEmpty());
    EXPECT_TRUE(Caja.isEmpty());
    EXPECT_TRUE(ParametroAdicional.isEmpty());
    // Path and table name are only checked to differ from the new values, since the saved ones
    // depend on earlier set-up.
    EXPECT_NE(RutaPrograma, QStringLiteral("/otra/"));
    EXPECT_NE(TablaConfiguracion, QStringLiteral("OTRA"));
    // The flag is back to the value a fresh TipoConfiguracionGlobal holds.
    EXPECT_EQ(ConfiguracionGlobal.UsaConsultaLike, TipoConfiguracionGlobal().UsaConsultaLike);
    EXPECT_TRUE(ConfiguracionGlobal.TituloClientes.isEmpty());
    EXPECT_EQ(Regional().DigitosMoneda, 2);
    EXPECT_EQ(reporte::Reporte().Destino, 0);
    EXPECT_TRUE(reporte::Reporte().ArchivoImpresion().isEmpty());
    EXPECT_FALSE(reporte::MotorReporte::Instancia().Pantalla);
    // Setting a null function returns the one in force, which is checked to be empty and put back.
    const FuncionMensaje mensaje = EstablecerFuncionMensaje(nullptr);
    EXPECT_FALSE(mensaje);
    EstablecerFuncionMensaje(mensaje);
    // The error goes through the handler in force after restoring; the replaced one would have
    // returned 1.
    EXPECT_EQ(Datos().ReportarError(ErrorLibreria{5, QStringLiteral("x"), QStringLiteral("y")}, 0, QString()), 3);
}

INSTANTIATE_TEST_SUITE_P(Motores, EstadoFrame, ::testing::ValuesIn(prueba::Motores()), prueba::NombreParametroMotor());

}  // namespace
