// What the lookups module hands the start-up of the frame: the set-up of the
// lookup list and the writing of a missing definitions file. main() calls
// RegistrarConsultasEnMarco() once, before the first window connects.
#pragma once

namespace lumbra {

// Registers both calls with the frame (frame/EnlacesConsultas.h). The
// definitions file always lives in the user's private work folder, whatever
// folder the frame names: the conditions it holds go into SQL text, so only
// the program's own file is used.
void RegistrarConsultasEnMarco();

}  // namespace lumbra
