// The turns a long task gives the application's events (a load, an export, a
// window setting itself up), and the deletion of the windows closed during
// them.
//
// A task that lets events in runs with its window on the stack: a window
// closed meanwhile must not be freed until every such turn has returned, or
// the task would go on using it. Windows closed while a turn runs are
// therefore deleted only once the outermost turn returns, and then through
// deleteLater, which frees them when control is back in the event loop.
#pragma once

class QObject;

namespace lumbra {

// Lets the application process its pending events once (the program's only
// way of pumping them from inside a task).
void BombearEventos();

// Whether a turn of BombearEventos is running (at any depth).
bool BombeandoEventos();

// Deletes a closed window (or any object) when nothing may still use it:
// with deleteLater at once when no turn runs; otherwise when the outermost
// turn returns. Safe to call twice for the same object.
void EliminarAlVolver(QObject* objeto);

}  // namespace lumbra
