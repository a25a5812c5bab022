#include "lookups/FechaElegida.h"

namespace lumbra {

QString& FechaElegida() {
    static QString fecha;
    return fecha;
}

}  // namespace lumbra
