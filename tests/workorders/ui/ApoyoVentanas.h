// Events sent to widgets as the user would cause them, and a wait for the
// window system.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include "tests/support/esperar.h"

#include <functional>

namespace prueba_ui {

using prueba::Esperar;

// Runs three passes of event processing, so events posted while handling earlier ones are
// delivered too.
inline void Eventos() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// Sends press then release synchronously, so the widget has handled both before this returns;
// texto is the typed character, as "a" with Qt::Key_A.
inline void Tecla(QWidget* w, int tecla, const QString& texto = QString(), Qt::KeyboardModifiers m = Qt::NoModifier) {
    QKeyEvent p(QEvent::KeyPress, tecla, m, texto);
    QApplication::sendEvent(w, &p);
    QKeyEvent r(QEvent::KeyRelease, tecla, m, texto);
    QApplication::sendEvent(w, &r);
}

// A release reports no buttons held, while press and double-click report b; the global point comes
// from mapping p.
inline void Raton(QWidget* w, QEvent::Type tipo, QPoint p, Qt::MouseButton b = Qt::LeftButton) {
    const Qt::MouseButtons botones = tipo == QEvent::MouseButtonRelease ? Qt::MouseButtons() : Qt::MouseButtons(b);
    QMouseEvent e(tipo, QPointF(p), QPointF(w->mapToGlobal(p)), b, botones, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

inline void Clic(QWidget* w, QPoint p, Qt::MouseButton b = Qt::LeftButton) {
    Raton(w, QEvent::MouseButtonPress, p, b);
    Raton(w, QEvent::MouseButtonRelease, p, b);
}

// Press, release, double-click, release: the sequence a real double click produces.
inline void DobleClic(QWidget* w, QPoint p) {
    Clic(w, p);
    Raton(w, QEvent::MouseButtonDblClick, p);
    Raton(w, QEvent::MouseButtonRelease, p);
}

}  // namespace prueba_ui
