// "&Cerrar" clicked after "&Exportar Excel" ends the program, whatever the
// export is doing by then: asking the desktop which program opens the
// workbook, showing that none does, or having opened it. The program is
// started as the suite's menu starts it and used through the X server; the
// desktop's answers come from stand-ins for xdg-mime and xdg-open put first
// in its PATH.
#include "frame/ConexionVentana.h"
#include "frame/RegistraError.h"
#include "library/datos/clsDatos.h"
#include "tests/app/ApoyoProceso.h"
#include "tests/support/BaseProceso.h"
#include "tests/support/TecladoX.h"
#include "tests/support/esperar.h"
#include "tests/support/soporte.h"
#include "workorders/ui/FrmLumbra.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

using namespace lumbra;

namespace {

using prueba::Esperar;

// What the stand-in of xdg-mime does when asked for the workbook's program.
enum class Escritorio {
    Pensando,     // never answers (until it is killed)
    SinPrograma,  // names no program
    ConPrograma,  // names one; xdg-open then notes the file it was given
};

class CierreTrasExportar : public prueba::BaseProcesoCon<Motor> {
protected:
    void SetUp() override {
        ASSERT_TRUE(carpeta_.isValid());
        apoyo::ConectarDemo(GetParam(), QStringLiteral("cierre-exportacion"));
        if (HasFatalFailure()) return;
        // Where the two buttons lie: the same window, made here on the same
        // screen.
        const FuncionConectarVentana conexion = EstablecerConexionVentana([] {});
        {
            FrmLumbra* v = FrmLumbra::Instancia();
            v->Cargar();
            v->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(v));
            exportar_ = v->CmdExpExcel->mapTo(v, v->CmdExpExcel->rect().center());
            cerrar_ = v->CmdCancelar->mapTo(v, v->CmdCancelar->rect().center());
            delete v;
        }
        EstablecerConexionVentana(conexion);
    }
    void TearDown() override {
        if (Datos().Conectado()) Datos().Desconectar();
    }

    QString Ruta(const char* nombre) const { return carpeta_.filePath(QString::fromLatin1(nombre)); }

    // The stand-ins of the desktop in bin/ of the test's folder.
    void Escribir(Escritorio e) {
        ASSERT_TRUE(QDir().mkpath(Ruta("bin")));
        auto guion = [&](const char* nombre, const QString& cuerpo) {
            QFile f(Ruta("bin/") + QString::fromLatin1(nombre));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(("#!/bin/sh\n" + cuerpo + QLatin1Char('\n')).toUtf8());
            f.close();
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        };
        const QString preguntado = QStringLiteral(": > '%1'\n").arg(Ruta("preguntado"));
        switch (e) {
            case Escritorio::Pensando: guion("xdg-mime", preguntado + QStringLiteral("exec sleep 60")); break;
            case Escritorio::SinPrograma: guion("xdg-mime", preguntado); break;
            case Escritorio::ConPrograma: guion("xdg-mime", preguntado + QStringLiteral("echo calc.desktop")); break;
        }
        guion("xdg-open", QStringLiteral("printf '%s\\n' \"$1\" >> '%1'").arg(Ruta("abiertos")));
    }

    // A click at `p` in `ventana`, raised first.
    static void Clic(const QString& ventana, QPoint p) {
        prueba::Xdotool({QStringLiteral("windowraise"), ventana});
        apoyo::ClicEn(ventana, p);
    }

    QTemporaryDir carpeta_;
    QPoint exportar_, cerrar_;
};

TEST_P(CierreTrasExportar, CerrarTerminaElProgramaConEstadoCero) {
    ASSERT_TRUE(prueba::HayXdotool()) << "xdotool is missing: scripts/paquetes.sh installs it";
    const QString programa = QCoreApplication::applicationDirPath() + QStringLiteral("/lumbra");
    ASSERT_TRUE(QFileInfo(programa).isExecutable()) << programa.toStdString();
    const struct {
        const char* nombre;
        Escritorio escritorio;
    } casos[] = {
        {"while the program for the workbook is asked for", Escritorio::Pensando},
        {"while the message that no program opens it is up", Escritorio::SinPrograma},
        {"once the workbook is opened", Escritorio::ConPrograma},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        for (const char* f : {"preguntado", "abiertos"}) QFile::remove(Ruta(f));
        Escribir(c.escritorio);
        if (HasFatalFailure()) return;

        QProcessEnvironment e = apoyo::EntornoDelPrograma();
        e.insert(QStringLiteral("LUMBRA_CARPETA_TRABAJO"), Ruta("trabajo"));
        e.insert(QStringLiteral("LUMBRA_INI_DIR"), Ruta("ini"));
        e.insert(QStringLiteral("PATH"), Ruta("bin") + QStringLiteral(":/usr/bin:/bin"));
        QProcess p;
        ASSERT_TRUE(apoyo::Arrancar(p, programa, {apoyo::ParametrosDelMenu(Datos())}, e));
        apoyo::TerminarAlSalir terminar{p};
        const qint64 pid = p.processId();
        const QString principal = apoyo::BuscarEnLaPrincipal(p);
        ASSERT_FALSE(principal.isEmpty()) << "the main window did not show\n" << p.readAll().toStdString();

        // "&Exportar Excel" once the search let it be clicked, until the
        // desktop is asked.
        const QString mensaje = QStringLiteral("^Exportar a Excel$");
        auto llegado = [&] {
            switch (c.escritorio) {
                case Escritorio::Pensando: return QFile::exists(Ruta("preguntado"));
                case Escritorio::SinPrograma: return !apoyo::VentanaDelProceso(p.processId(), mensaje, 0).isEmpty();
                case Escritorio::ConPrograma: return QFile::exists(Ruta("abiertos"));
            }
            return false;
        };
        bool hecho = false;
        for (int intento = 0; intento < 10 && !hecho; ++intento) {
            QTest::qWait(300);
            Clic(principal, exportar_);
            hecho = Esperar(llegado, 3000);
        }
        ASSERT_TRUE(hecho) << "the export did not get there\n" << p.readAll().toStdString();
        if (c.escritorio == Escritorio::ConPrograma) {
            QFile abiertos(Ruta("abiertos"));
            ASSERT_TRUE(abiertos.open(QIODevice::ReadOnly));
            // The opener is given the file, or its address.
            const QString dicho = QString::fromLocal8Bit(abiertos.readAll()).trimmed();
            const QString archivo = QUrl(dicho).isLocalFile() ? QUrl(dicho).toLocalFile() : dicho;
            EXPECT_TRUE(archivo.endsWith(QStringLiteral(".xlsx")) && QFileInfo::exists(archivo))
                << archivo.toStdString();
        }

        Clic(principal, cerrar_);
        const bool terminado = p.waitForFinished(15000);
        const std::string salida = p.readAll().toStdString();
        EXPECT_TRUE(terminado) << "the program did not end after Cerrar\n" << salida;
        if (!terminado) continue;
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << salida;
        EXPECT_EQ(p.exitCode(), 0) << salida;
        EXPECT_TRUE(apoyo::EntornoIntacto(pid));
        // A close while the desktop was asked opens nothing.
        if (c.escritorio == Escritorio::Pensando) { EXPECT_FALSE(QFile::exists(Ruta("abiertos"))); }
    }
}

INSTANTIATE_TEST_SUITE_P(Motores, CierreTrasExportar, ::testing::ValuesIn(prueba::Motores()),
                         prueba::NombreParametroMotor());

}  // namespace
