/*
 * A depth counter marks nested BombearEventos turns. Objects given to EliminarAlVolver while the
 * counter is above zero wait in a list of guarded pointers, and when the outermost turn exits, the
 * ones still alive are passed to deleteLater.
 */
#include "library/base/BombeoEventos.h"

#include <QCoreApplication>
#include <QList>
#include <QObject>
#include <QPointer>

namespace lumbra {

namespace {

int profundidad = 0;

QList<QPointer<QObject>>& Pendientes() {
    static QList<QPointer<QObject>> l;
    return l;
}

// The deletions asked for during the turns, now that none runs.
void EliminarPendientes() {
    QList<QPointer<QObject>> l;
    l.swap(Pendientes());
    for (const QPointer<QObject>& o : l)
        if (o) o->deleteLater();
}

}  // namespace

void BombearEventos() {
    if (!QCoreApplication::instance()) return;
    struct Turno {
        Turno() { ++profundidad; }
        ~Turno() {
            // The depth drops in a destructor, so it is restored on every exit from processEvents,
            // including an exception.
            if (--profundidad == 0 && !Pendientes().isEmpty()) EliminarPendientes();
        }
    } turno;
    QCoreApplication::processEvents();
}

bool BombeandoEventos() { return profundidad > 0; }

void EliminarAlVolver(QObject* objeto) {
    if (!objeto) return;
    if (profundidad == 0) {
        objeto->deleteLater();
        return;
    }
    for (const QPointer<QObject>& o : Pendientes())
        if (o == objeto) return;
    Pendientes().append(objeto);
}

}  // namespace lumbra
