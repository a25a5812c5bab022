// The guard at the programs' event dispatch: a program built on their
// application object, whose button's slot throws, is started and used
// through the X server. The exception comes to the operator as the frame's
// error report (a message box, one KVERR.LOG line) and the program goes on
// with its window open, as often as it happens, and ends normally when the
// window is closed.
#include "tests/app/ApoyoProceso.h"
#include "tests/support/BaseProceso.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using apoyo::VentanaDelProceso;

class Guardia : public prueba::BaseProceso {};

TEST_F(Guardia, ExcepcionDeUnSlotSeInformaYElProgramaSigue) {
    ASSERT_TRUE(prueba::HayXdotool()) << "xdotool is missing: scripts/paquetes.sh installs it";
    const QString programa = QCoreApplication::applicationDirPath() + QStringLiteral("/lumbra-prueba-guardia");
    ASSERT_TRUE(QFileInfo(programa).isExecutable()) << programa.toStdString();
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    const QString log = carpeta.path() + QStringLiteral("/KVERR.LOG");

    QProcess p;
    QProcessEnvironment e = apoyo::EntornoDelPrograma();
    // The error log goes to TMP while TEMP is set.
    e.insert(QStringLiteral("TEMP"), carpeta.path());
    e.insert(QStringLiteral("TMP"), carpeta.path());
    e.insert(QStringLiteral("LUMBRA_CARPETA_TRABAJO"), carpeta.path());
    ASSERT_TRUE(apoyo::Arrancar(p, programa, {}, e));
    apoyo::TerminarAlSalir terminar{p};
    const qint64 pid = p.processId();

    const QString ventana = VentanaDelProceso(p.processId(), QStringLiteral("^Guardia de eventos$"), 30000);
    ASSERT_FALSE(ventana.isEmpty()) << "the window did not show\n" << p.readAll().toStdString();
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        // Space on the focused button: its slot throws.
        prueba::Xdotool({QStringLiteral("windowfocus"), ventana});
        QTest::qWait(200);
        prueba::Xdotool({QStringLiteral("key"), QStringLiteral("space")});
        const QString aviso = VentanaDelProceso(p.processId(), QStringLiteral("Aviso al operador!!! - 2"), 20000);
        ASSERT_FALSE(aviso.isEmpty()) << "no error report\n" << p.readAll().toStdString();
        // The operator closes the report with its one button.
        prueba::Xdotool({QStringLiteral("windowfocus"), aviso});
        QTest::qWait(200);
        prueba::Xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        ASSERT_TRUE(prueba::Esperar([&] {
            QFile f(log);
            return f.open(QIODevice::ReadOnly) && f.readAll().count("\r\n") == vez;
        })) << "no KVERR.LOG line\n"
            << p.readAll().toStdString();
        // Still running, its window still there.
        EXPECT_FALSE(p.waitForFinished(300)) << p.readAll().toStdString();
        EXPECT_EQ(VentanaDelProceso(p.processId(), QStringLiteral("^Guardia de eventos$"), 5000), ventana);
    }
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lineas = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lineas.size(), 2);
    for (const QString& l : lineas) {
        EXPECT_TRUE(
            l.contains(QStringLiteral(" Rutina: - QPushButton Mensaje Ha ocurrido el Siguiente Error (6) "
                                      "Desbordamiento Respondi")))
            << l.toStdString();
    }

    // Esc closes the window, and the program ends as it always does.
    prueba::Xdotool({QStringLiteral("windowfocus"), ventana});
    QTest::qWait(200);
    prueba::Xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    ASSERT_TRUE(p.waitForFinished(20000)) << p.readAll().toStdString();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
    EXPECT_TRUE(apoyo::EntornoIntacto(pid));
}

}  // namespace
