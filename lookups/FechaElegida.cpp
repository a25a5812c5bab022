/*
 * Defines the program-wide FechaElegida string as registered process state.
 */
#include "lookups/FechaElegida.h"

#include "library/base/EstadoProceso.h"

namespace lumbra {

LUMBRA_ESTADO_PROCESO(QString, FechaElegida, "FechaElegida")

}  // namespace lumbra
