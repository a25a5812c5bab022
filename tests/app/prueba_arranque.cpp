// Both programs started again and again as a desktop session starts them:
// without TZ in their environment. Each start shows the program's window,
// and closing it ends the program with status 0. Their threads read the
// environment from the moment the browser pane exists, before the window
// connects: neither program may change the environment (or the locale) once
// a second thread runs, which the library that notes every such change
// (tests/app/entorno) tells each time, whatever the timing. The time zone is
// named while the program is prepared.
#include "library/datos/clsDatos.h"
#include "tests/app/ApoyoProceso.h"
#include "tests/support/BaseProceso.h"
#include "tests/support/TecladoX.h"
#include "tests/support/soporte.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace lumbra;

namespace {

class ArranqueSinTZ : public prueba::BaseProcesoCon<Motor> {
protected:
    void SetUp() override {
        ASSERT_TRUE(carpeta_.isValid());
        apoyo::ConectarDemo(GetParam(), QStringLiteral("arranque"));
    }
    void TearDown() override {
        if (Datos().Conectado()) Datos().Desconectar();
    }

    QTemporaryDir carpeta_;
};

TEST_P(ArranqueSinTZ, CadaArranqueMuestraLaVentanaYTerminaConEstadoCeroSinTocarElEntornoConHilos) {
    ASSERT_TRUE(prueba::HayXdotool()) << "xdotool is missing: scripts/paquetes.sh installs it";
    // Each program, its window, and the key that closes it there.
    const struct {
        const char* programa;
        const char* ventana;
        const char* cerrar;
    } programas[] = {
        {"lumbra", "^Lumbra$", "alt+c"},
        {"lumbra-diferencias", "^Control de Diferencias$", "Escape"},
    };
    // LUMBRA_ARRANQUES starts each program more times (a longer watch).
    const int pedidas = qEnvironmentVariableIntValue("LUMBRA_ARRANQUES");
    const int veces = pedidas > 0 ? pedidas : 6;
    for (int vez = 1; vez <= veces; ++vez) {
        for (const auto& c : programas) {
            SCOPED_TRACE(std::string(c.programa) + " start " + std::to_string(vez));
            const QString programa =
                QCoreApplication::applicationDirPath() + QLatin1Char('/') + QString::fromLatin1(c.programa);
            ASSERT_TRUE(QFileInfo(programa).isExecutable()) << programa.toStdString();
            QProcessEnvironment e = apoyo::EntornoDelPrograma();
            ASSERT_FALSE(e.contains(QStringLiteral("TZ")));
            e.insert(QStringLiteral("LUMBRA_CARPETA_TRABAJO"), carpeta_.filePath(QStringLiteral("trabajo")));
            e.insert(QStringLiteral("LUMBRA_INI_DIR"), carpeta_.filePath(QStringLiteral("ini")));
            QProcess p;
            ASSERT_TRUE(apoyo::Arrancar(p, programa, {apoyo::ParametrosDelMenu(Datos())}, e));
            apoyo::TerminarAlSalir terminar{p};
            const qint64 pid = p.processId();

            const QString ventana = apoyo::VentanaDelProceso(pid, QString::fromLatin1(c.ventana), 30000);
            if (ventana.isEmpty() && p.waitForFinished(1000))
                FAIL() << "the program ended before its window showed: "
                       << (p.exitStatus() == QProcess::CrashExit ? "crashed" : "status ") << p.exitCode() << "\n"
                       << p.readAll().toStdString();
            ASSERT_FALSE(ventana.isEmpty()) << "the window did not show\n" << p.readAll().toStdString();
            // The window closed from the keyboard, as the operator closes it.
            bool terminado = false;
            for (int intento = 0; intento < 5 && !terminado; ++intento) {
                prueba::Xdotool({QStringLiteral("windowfocus"), ventana});
                QTest::qWait(200);
                prueba::Xdotool({QStringLiteral("key"), QString::fromLatin1(c.cerrar)});
                terminado = p.waitForFinished(4000);
            }
            const std::string salida = p.readAll().toStdString();
            ASSERT_TRUE(terminado) << "the program did not end when its window was closed\n" << salida;
            EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << salida;
            EXPECT_EQ(p.exitCode(), 0) << salida;
            EXPECT_TRUE(apoyo::EntornoIntacto(pid));
            // The time zone is still named, once, while the program is
            // prepared: each date read then costs no look at the zone file.
            if (QFileInfo::exists(QStringLiteral("/etc/localtime"))) {
                bool zona = false;
                for (const apoyo::CambioEntorno& cambio : apoyo::CambiosDelEntorno(pid))
                    zona = zona || (cambio.llamada == QLatin1String("setenv TZ") && cambio.hilos == 1 && cambio.propio);
                EXPECT_TRUE(zona) << "TZ was not set while the program was prepared";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Motores, ArranqueSinTZ, ::testing::ValuesIn(prueba::Motores()),
                         prueba::NombreParametroMotor());

}  // namespace
