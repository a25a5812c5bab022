#include "frame/EnlacesConsultas.h"

namespace lumbra {

namespace {
EnlacesConsultas& Enlaces() {
    static EnlacesConsultas e;
    return e;
}
}  // namespace

void RegistrarEnlacesConsultas(EnlacesConsultas enlaces) { Enlaces() = std::move(enlaces); }

const EnlacesConsultas& EnlacesConsultasActuales() { return Enlaces(); }

}  // namespace lumbra
