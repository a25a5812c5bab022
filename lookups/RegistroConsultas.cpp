/*
 * Hands the frame two lookup calls, one that prepares the lookup object and one that writes
 * missing defaults. Both use this module's definitions file, not any folder the frame passes.
 */
#include "lookups/RegistroConsultas.h"

#include "frame/EnlacesConsultas.h"
#include "library/consulta/DefinicionConsulta.h"
#include "library/consulta/clsConsulta.h"
#include "lookups/ConsultasKVD.h"

namespace lumbra {

void RegistrarConsultasEnMarco() {
    EnlacesConsultas e;
    // The folder argument is ignored, and the definitions path always comes from
    // RutaDefinicionesConsulta.
    e.PrepararConsulta = [](const QString& cadenaConexion, const QString&) {
        clsConsulta& c = Consulta();
        c.CadenaConexion = cadenaConexion;
        c.Activa = true;
        c.ArchivoDefiniciones = RutaDefinicionesConsulta();
    };
    e.CreaConsultasDefault = [](const QString&) {
        const QString archivo = ArchivoDefinicionesActual();
        // Written once, by the first start that finds it missing.
        if (!archivo.isEmpty() && !ExisteArchivoConsulta(archivo)) CreaConsultasDefault(archivo);
    };
    // e is moved into the frame's registration.
    RegistrarEnlacesConsultas(std::move(e));
}

}  // namespace lumbra
