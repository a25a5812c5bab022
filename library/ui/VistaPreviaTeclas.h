// Key preview: a window sees every key typed into any of its controls before
// the control does, whatever has the focus. Installed on the application, it
// also sees the keys of an embedded web page, which its view hands to an
// inner widget that no filter on the view itself receives.
#pragma once

#include <QObject>

#include <functional>

class QKeyEvent;
class QWidget;

namespace lumbra {

class VistaPreviaTeclas : public QObject {
public:
    // `tecla` receives each key pressed on the control of `ventana` that has
    // the focus (on the window itself when none has it) and answers whether
    // it used the key up; a key it leaves goes on to the control. Lives as
    // long as the window.
    VistaPreviaTeclas(QWidget* ventana, std::function<bool(QKeyEvent*)> tecla);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWidget* ventana_;
    std::function<bool(QKeyEvent*)> tecla_;
};

}  // namespace lumbra
