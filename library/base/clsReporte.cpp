/*
 * Holds the single process-wide report object, created on first use.
 */
#include "library/base/clsReporte.h"

namespace lumbra {

clsReporte& Reporte() {
    static clsReporte r;
    return r;
}

}  // namespace lumbra
