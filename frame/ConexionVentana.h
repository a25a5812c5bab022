// The connection step every window load begins with: ConectarBase with
// False, "" (the process command line), "" and mode 3. It goes through this
// one function so that a test can load a window without a database.
#pragma once

#include <functional>

namespace lumbra {

using FuncionConectarVentana = std::function<void()>;

// Replaces the step (an empty function restores ConectarBase); returns the
// previous one.
FuncionConectarVentana EstablecerConexionVentana(FuncionConectarVentana f);

// Runs the step.
void ConectarVentana();

}  // namespace lumbra
