#include "lookups/FechaElegida.h"

#include "library/base/EstadoProceso.h"

namespace lumbra {

QString& FechaElegida() {
    static QString fecha;
    return fecha;
}

namespace {
[[maybe_unused]] const bool kEstadoFecha = RegistrarEstado(QStringLiteral("FechaElegida"), FechaElegida());
}  // namespace

}  // namespace lumbra
