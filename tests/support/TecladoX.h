// Keys, clicks and drags through the X server's test extension (xdotool), for the
// window tests that need input as only the window system gives it: a key as
// the keyboard map makes it (Ctrl+Pause reaches the program as Break) and
// delivers it to the window that has the focus, or input to another process.
#pragma once

#include <QPoint>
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

// A click of the mouse's `boton` (1 left, 2 middle, 3 right) at `p` of `w`,
// the pointer moved there on the X server first; `veces` clicks 120 ms
// apart (2: a double click).
inline void ClicX(const QWidget* w, QPoint p, int boton = 1, int veces = 1) {
    const QPoint enPantalla = w->mapToGlobal(p);
    // (no --sync: the pointer may already stand there, and never "move")
    Xdotool({QStringLiteral("mousemove"), QString::number(enPantalla.x()), QString::number(enPantalla.y())});
    QTest::qWait(100);
    QStringList clic{QStringLiteral("click")};
    if (veces > 1)
        clic << QStringLiteral("--repeat") << QString::number(veces) << QStringLiteral("--delay")
             << QStringLiteral("120");
    Xdotool(clic << QString::number(boton));
}

// A drag and its drop as the X server makes them: the left button pressed at
// `desde` (a point of the screen), the pointer taken in steps to `p` of `w`,
// the button released there. Between the steps this process answers the
// drag's messages.
inline void ArrastrarX(QPoint desde, const QWidget* w, QPoint p) {
    const QPoint hasta = w->mapToGlobal(p);
    const auto mover = [](QPoint a) {
        Xdotool({QStringLiteral("mousemove"), QString::number(a.x()), QString::number(a.y())});
    };
    mover(desde);
    QTest::qWait(200);
    Xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    QTest::qWait(300);
    const int pasos = 5;
    for (int i = 1; i <= pasos; ++i) {
        mover(desde + (hasta - desde) * i / pasos);
        QTest::qWait(200);
    }
    Xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    QTest::qWait(300);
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
