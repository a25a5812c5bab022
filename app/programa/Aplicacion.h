// The application object of both programs. Every event of every window goes
// through its dispatch: an exception that a window's handler lets escape
// (a fault no handler of its own caught) is put to the operator through the
// frame's error report, the message box and its KVERR.LOG line, and the
// program goes on with its windows open, instead of ending with the work in
// them lost. The handlers refuse what they cannot take; this is the last net.
#pragma once

#include <QApplication>

namespace lumbra {

class AplicacionLumbra : public QApplication {
    Q_OBJECT
public:
    AplicacionLumbra(int& argc, char** argv);

    bool notify(QObject* receptor, QEvent* evento) override;
};

}  // namespace lumbra
