// The program starts with its main window: loading it connects (from the
// parameter string on the command line) and sets the window up; the program
// ends with its last window.
#include "accounting/ccosto/ui/FrmConfirmaCCostoVentana.h"
#include "db/Procedimientos.h"
#include "frame/ui/MarcoVentana.h"
#include "library/consulta/ui/DlgConsulta.h"
#include "library/reporte/ui/VistaPrevia.h"
#include "lookups/RegistroConsultas.h"
#include "mail/ui/FrmEnviar.h"
#include "workorders/ui/FrmLumbra.h"

#include <QApplication>

#include <unistd.h>

int main(int argc, char** argv) {
    // The browser pane's sandbox cannot start as root.
    if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(LUMBRA_VERSION));
    // the suite procedures that SQLite and PostgreSQL cannot store
    lumbra::db::RegistrarProcedimientos();
    lumbra::InstalarDialogosFrame();
    lumbra::RegistrarConsultasEnMarco();
    lumbra::InstalarDialogoConsulta();
    lumbra::reporte::InstalarVentanasReporte();
    lumbra::InstalarCorreoReportes();
    lumbra::InstalarDialogoConfirmaCCosto();

    lumbra::FrmLumbra* ventana = lumbra::FrmLumbra::Instancia();
    ventana->Cargar();  // ends the process when no connection can be made
    ventana->show();    // maximized
    return app.exec();
}
