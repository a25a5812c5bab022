// The program starts with its main window: loading it connects (from the
// parameter string on the command line) and sets the window up; the program
// ends with its last window, whichever that is, and its access row gets its
// exit time.
#include "app/programa/Aplicacion.h"
#include "app/programa/Programa.h"
#include "frame/AccesoLog.h"
#include "workorders/ui/FrmLumbra.h"

#include <QApplication>

int main(int argc, char** argv) {
    lumbra::PrepararProceso();
    lumbra::AplicacionLumbra app(argc, argv);
    lumbra::InstalarPrograma();

    lumbra::FrmLumbra* ventana = lumbra::FrmLumbra::Instancia();
    ventana->Cargar();  // ends the process when no connection can be made
    ventana->show();    // maximized
    // The end of the work: once the last window has gone, the exit time goes
    // into this process's access row (a row left without one would read as a
    // session still open), before the program's end closes the connection.
    // Once only: a failure's message box, closed, is a last window too.
    QObject::connect(
        &app, &QGuiApplication::lastWindowClosed, &app, [] { lumbra::RegistrarEgreso(); }, Qt::SingleShotConnection);
    return app.exec();
}
