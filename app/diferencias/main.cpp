// The difference-control program: the same start as the main program (the
// suite's parameter string on the command line, connection, access row, skin,
// status bar), with frmControlDiferencias as its main window; closing that
// window writes the exit time into the access row and ends the program.
#include "accounting/ccosto/ui/FrmConfirmaCCostoVentana.h"
#include "accounting/diferencias/ui/FrmControlDiferencias.h"
#include "db/Procedimientos.h"
#include "frame/ui/MarcoVentana.h"
#include "library/consulta/ui/DlgConsulta.h"
#include "library/reporte/ui/VistaPrevia.h"
#include "lookups/RegistroConsultas.h"
#include "mail/ui/FrmEnviar.h"

#include <QApplication>

#include <unistd.h>

int main(int argc, char** argv) {
    // The browser pane's sandbox cannot start as root.
    if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(LUMBRA_VERSION));
    app.setQuitOnLastWindowClosed(false);  // the main window's unload ends the program
    lumbra::db::RegistrarProcedimientos();
    lumbra::InstalarDialogosFrame();
    lumbra::RegistrarConsultasEnMarco();
    lumbra::InstalarDialogoConsulta();
    lumbra::reporte::InstalarVentanasReporte();
    lumbra::InstalarCorreoReportes();
    lumbra::InstalarDialogoConfirmaCCosto();

    lumbra::frmControlDiferencias& ventana = lumbra::frmControlDiferencias::Predeterminada();
    ventana.Cargar();  // ends the process when no connection can be made
    ventana.showMaximized();
    return app.exec();
}
