#include "library/ui/VistaPreviaTeclas.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace lumbra {

VistaPreviaTeclas::VistaPreviaTeclas(QWidget* ventana, std::function<bool(QKeyEvent*)> tecla)
    : QObject(ventana), ventana_(ventana), tecla_(std::move(tecla)) {
    qApp->installEventFilter(this);
}

bool VistaPreviaTeclas::eventFilter(QObject* o, QEvent* e) {
    if (e->type() != QEvent::KeyPress || !o->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(o);
    // A key that the control ignores goes on to its parents and reaches the
    // filter again: only the control with the focus counts (the window
    // itself when no control has it). Keys of another window, a dialog or a
    // message box over this one included, are not this window's.
    if (w->window() != ventana_) return false;
    QWidget* foco = ventana_->focusWidget();
    if (foco ? w != foco : w != ventana_) return false;
    return tecla_(static_cast<QKeyEvent*>(e));
}

}  // namespace lumbra
