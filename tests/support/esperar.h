// Waiting in window tests: the event loop runs until a condition holds or
// the time is up, so that a slow machine only makes a test slower.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace prueba {

// Serves events for `ms` milliseconds (deferred deletions included).
inline void Pausa(int ms) {
    QEventLoop bucle;
    QTimer::singleShot(ms, &bucle, &QEventLoop::quit);
    bucle.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// True as soon as `condicion` holds; false when `ms` milliseconds pass first.
inline bool Esperar(const std::function<bool()>& condicion, int ms = 20000) {
    QElapsedTimer t;
    t.start();
    while (!condicion()) {
        if (t.elapsed() > ms) return false;
        Pausa(20);
    }
    return true;
}

}  // namespace prueba
