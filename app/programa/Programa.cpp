#include "app/programa/Programa.h"

#include "accounting/ccosto/FrmConfirmaCCosto.h"
#include "accounting/ccosto/ui/FrmConfirmaCCostoVentana.h"
#include "db/Procedimientos.h"
#include "frame/EnlacesConsultas.h"
#include "frame/RegistraError.h"
#include "frame/ui/MarcoVentana.h"
#include "library/base/ZonaHoraria.h"
#include "library/consulta/clsConsulta.h"
#include "library/consulta/ui/DlgConsulta.h"
#include "library/datos/clsDatos.h"
#include "library/navegador/Navegador.h"
#include "library/reporte/Motor.h"
#include "library/reporte/ui/VistaPrevia.h"
#include "lookups/RegistroConsultas.h"
#include "mail/ui/FrmEnviar.h"
#include "printing/impresion/Reportes.h"

#include <QCoreApplication>

#include <functional>

namespace lumbra {

namespace {

// Whether a hook that only its setter reaches is set: it is taken out and
// put back at once.
template <class Funcion>
bool Puesto(Funcion (*establecer)(Funcion)) {
    Funcion f = establecer(Funcion{});
    const bool puesto = bool(f);
    establecer(std::move(f));
    return puesto;
}

struct Enlace {
    const char* nombre;
    std::function<bool()> puesto;
};

// Every seam the program needs, with who installs it.
const Enlace kEnlaces[] = {
    // db: the suite's procedure that SQLite and PostgreSQL cannot store
    // (EXEC KV_CrossTabOT, the work-order search).
    {"procedimiento KV_CrossTabOT", [] { return clsDatos::ProcedimientoRegistrado(QStringLiteral("KV_CrossTabOT")); }},
    // frame/ui: the operator's message box, and the data layer's errors put
    // to the operator and written to KVERR.LOG.
    {"mensajes al operador", [] { return Puesto(&EstablecerFuncionMensaje); }},
    {"errores de la capa de datos", [] { return Puesto(&clsDatos::SetManejadorError); }},
    // lookups: the lookup list's set-up on each connection.
    {"consultas al conectar",
     [] {
         const EnlacesConsultas& e = EnlacesConsultasActuales();
         return bool(e.PrepararConsulta) && bool(e.CreaConsultasDefault);
     }},
    // library/consulta/ui: the lookup list's dialog, also behind
    // clsDatos::MostrarConsulta.
    {"lista de consulta", [] { return Puesto(&clsConsulta::EstablecerPresentador); }},
    {"consulta de la capa de datos", [] { return Puesto(&clsDatos::SetManejadorConsulta); }},
    // library/reporte/ui: the preview window, the printers and the print
    // dialog.
    {"reporte en pantalla", [] { return bool(reporte::MotorReporte::Instancia().Pantalla); }},
    {"reporte a impresora", [] { return bool(reporte::MotorReporte::Instancia().Impresora); }},
    {"diálogo de impresión", [] { return bool(reporte::MotorReporte::Instancia().Dialogo); }},
    // mail/ui: a report printed to mail opens a mail window with the PDF.
    {"reporte por correo", [] { return bool(reporte::MotorReporte::Instancia().Correo); }},
    // printing/impresion: the business units' and electronic forms' report
    // folders.
    {"carpetas de reportes", [] { return bool(reporte::MotorReporte::Instancia().CarpetasConfiguradas); }},
    // accounting/ccosto/ui: the cost-centre distribution dialog.
    {"confirmación de centros de costo", [] { return Puesto(&EstablecerMostrarConfirmaCCosto); }},
};

}  // namespace

void PrepararProceso() {
    // The environment is written here only, while this thread is the
    // process's one: the browser pane's threads read it from their start.
    FijarZonaHoraria();
    Navegador::PrepararEntorno();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

void InstalarPrograma() {
    QCoreApplication::setApplicationVersion(QStringLiteral(LUMBRA_VERSION));
    db::RegistrarProcedimientos();
    InstalarDialogosFrame();
    RegistrarConsultasEnMarco();
    InstalarDialogoConsulta();
    reporte::InstalarVentanasReporte();
    InstalarCorreoReportes();
    impresion::InstalarCarpetasReportes();
    InstalarDialogoConfirmaCCosto();
}

QStringList EnlacesVacios() {
    QStringList r;
    for (const Enlace& e : kEnlaces)
        if (!e.puesto()) r << QString::fromUtf8(e.nombre);
    return r;
}

}  // namespace lumbra
