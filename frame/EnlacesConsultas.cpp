#include "frame/EnlacesConsultas.h"

#include "library/base/EstadoProceso.h"

namespace lumbra {

namespace {
EnlacesConsultas& Enlaces() {
    static EnlacesConsultas e;
    return e;
}

[[maybe_unused]] const bool kEstadoEnlaces = RegistrarEstado(QStringLiteral("enlaces de consultas"), Enlaces());
}  // namespace

void RegistrarEnlacesConsultas(EnlacesConsultas enlaces) { Enlaces() = std::move(enlaces); }

const EnlacesConsultas& EnlacesConsultasActuales() { return Enlaces(); }

}  // namespace lumbra
