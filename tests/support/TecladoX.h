// Keys and clicks through the X server's test extension (xdotool), for the
// window tests that need input as only the window system gives it: a key as
// the keyboard map makes it (Ctrl+Pause reaches the program as Break) and
// delivers it to the window that has the focus, or input to another process.
#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace prueba {

// Whether xdotool is installed (scripts/paquetes.sh installs it).
inline bool HayXdotool() { return !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(); }

// Runs xdotool with `argumentos` on the display of the tests; its standard
// output, trimmed. One that does not end is a failure of the test.
inline QString Xdotool(const QStringList& argumentos) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), argumentos);
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished(1000);
        ADD_FAILURE() << "xdotool " << argumentos.join(QLatin1Char(' ')).toStdString() << " did not end";
    }
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

}  // namespace prueba
