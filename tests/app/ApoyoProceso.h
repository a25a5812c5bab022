// A program of the suite started by a test and used through the X server:
// its windows found by their names, clicks at a point of a window.
#pragma once

#include "library/datos/clsDatos.h"
#include "tests/support/TecladoX.h"
#include "tests/support/esperar.h"

#include <QPoint>
#include <QProcess>
#include <QString>
#include <QTest>

namespace apoyo {

// Starts `programa` with `argumentos` in the environment `entorno`, its
// output and errors read as one; false when it did not start.
inline bool Arrancar(QProcess& p, const QString& programa, const QStringList& argumentos,
                     const QProcessEnvironment& entorno) {
    p.setProcessEnvironment(entorno);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos);
    return p.waitForStarted(10000);
}

// Ends the program, when it still runs, as the test leaves.
struct TerminarAlSalir {
    QProcess& p;
    ~TerminarAlSalir() {
        if (p.state() == QProcess::NotRunning) return;
        p.kill();
        p.waitForFinished(5000);
    }
};

// The shown window of process `pid` whose name matches `nombre` (a regular
// expression), waited for at most `ms` milliseconds; "" when none came.
inline QString VentanaDelProceso(qint64 pid, const QString& nombre, int ms) {
    QString id;
    prueba::Esperar(
        [&] {
            id = prueba::Xdotool({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                                  QStringLiteral("--pid"), QString::number(pid), QStringLiteral("--name"), nombre})
                     .section(QLatin1Char('\n'), 0, 0);
            return !id.isEmpty();
        },
        ms);
    return id;
}

// `clics` clicks of the left button (each a press and a release) at `p` in
// window `ventana`.
inline void ClicEn(const QString& ventana, QPoint p, int clics = 1) {
    prueba::Xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), ventana, QString::number(p.x()),
                     QString::number(p.y()), QStringLiteral("click"), QStringLiteral("--repeat"),
                     QString::number(clics), QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")});
}

// The parameter string the suite's menu passes, for the database of `d`.
inline QString ParametrosDelMenu(const lumbra::clsDatos& d) {
    return QStringLiteral(
               " ; @server=%1; @dbname=%2; @usuario=%3; @Password=; @ParametroAdicional=; vexo@ ; "
               "@UsuarioLogeado = %3; @Caja=1;")
        .arg(d.Servidor, d.BaseDeDatos, d.Usuario);
}

// The work-order window of the program `p` ("Lumbra"), given the focus and
// F2 pressed in it; "" when it did not show within 30 seconds.
inline QString BuscarEnLaPrincipal(const QProcess& p) {
    const QString principal = VentanaDelProceso(p.processId(), QStringLiteral("^Lumbra$"), 30000);
    if (principal.isEmpty()) return principal;
    prueba::Xdotool({QStringLiteral("windowfocus"), principal});
    QTest::qWait(200);
    prueba::Xdotool({QStringLiteral("key"), QStringLiteral("F2")});
    return principal;
}

}  // namespace apoyo
