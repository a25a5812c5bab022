// The program starts with its main window: loading it connects (from the
// parameter string on the command line) and sets the window up; the program
// ends with its last window.
#include "app/programa/Programa.h"
#include "workorders/ui/FrmLumbra.h"

#include <QApplication>

int main(int argc, char** argv) {
    lumbra::PrepararProceso();
    QApplication app(argc, argv);
    lumbra::InstalarPrograma();

    lumbra::FrmLumbra* ventana = lumbra::FrmLumbra::Instancia();
    ventana->Cargar();  // ends the process when no connection can be made
    ventana->show();    // maximized
    return app.exec();
}
