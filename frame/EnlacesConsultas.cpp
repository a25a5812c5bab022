/*
 * Keeps the lookup-module callbacks in one process-state slot. Registering replaces both callbacks
 * together.
 */
#include "frame/EnlacesConsultas.h"

#include "library/base/EstadoProceso.h"

namespace lumbra {

namespace {
LUMBRA_ESTADO_PROCESO(EnlacesConsultas, Enlaces, "enlaces de consultas")
}  // namespace

void RegistrarEnlacesConsultas(EnlacesConsultas enlaces) { Enlaces() = std::move(enlaces); }

const EnlacesConsultas& EnlacesConsultasActuales() { return Enlaces(); }

}  // namespace lumbra
