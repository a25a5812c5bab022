// Keys and clicks through the X server's test extension (xdotool), for the
// window tests that need input as only the window system gives it: a key as
// the keyboard map makes it (Ctrl+Pause reaches the program as Break) and
// delivers it to the window that has the focus, or input to another process.
#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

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

// The text the X keyboard gives a key: Backspace, Tab, Enter and Esc their
// control characters, Delete U+007F, Ctrl with a letter the letter's control
// character (Ctrl+A U+0001), a character key its character; a key that moves
// or calls (Home, End, the arrows, the F keys) none.
inline QString TextoTeclaX(Qt::Key tecla, Qt::KeyboardModifiers m = Qt::NoModifier) {
    switch (tecla) {
        case Qt::Key_Backspace: return QStringLiteral("\b");
        case Qt::Key_Tab: return QStringLiteral("\t");
        case Qt::Key_Return:
        case Qt::Key_Enter: return QStringLiteral("\r");
        case Qt::Key_Escape: return QStringLiteral("\x1b");
        case Qt::Key_Delete: return QStringLiteral("\x7f");
        default: break;
    }
    if (tecla >= Qt::Key_A && tecla <= Qt::Key_Z) {
        if (m & Qt::ControlModifier) return QString(QChar(char16_t(tecla - Qt::Key_A + 1)));
        return QString(QChar(char16_t((m & Qt::ShiftModifier) ? tecla : tecla - Qt::Key_A + 'a')));
    }
    if (tecla >= Qt::Key_Space && tecla <= Qt::Key_AsciiTilde) return QString(QChar(char16_t(tecla)));
    return QString();
}

// `tecla` pressed and released on `w` with the text X gives it, through the
// application as the window system delivers it (the event filters see it).
inline void PulsarComoX(QWidget* w, Qt::Key tecla, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::sendKeyEvent(QTest::Click, w, tecla, TextoTeclaX(tecla, m), m);
}

}  // namespace prueba
