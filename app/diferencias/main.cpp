// The difference-control program: the same start as the main program (the
// suite's parameter string on the command line, connection, access row, skin,
// status bar), with frmControlDiferencias as its main window; closing that
// window writes the exit time into the access row and ends the program.
#include "accounting/diferencias/ui/FrmControlDiferencias.h"
#include "app/programa/Aplicacion.h"
#include "app/programa/Programa.h"

#include <QApplication>

int main(int argc, char** argv) {
    lumbra::PrepararProceso();
    lumbra::AplicacionLumbra app(argc, argv);
    app.setQuitOnLastWindowClosed(false);  // the main window's unload ends the program
    lumbra::InstalarPrograma();

    lumbra::frmControlDiferencias& ventana = lumbra::frmControlDiferencias::Predeterminada();
    ventana.Cargar();  // ends the process when no connection can be made
    ventana.showMaximized();
    return app.exec();
}
