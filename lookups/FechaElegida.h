// The program-wide date handed to the date picker (clsUtilidades.ElegirFecha)
// by every window's date lookup; it keeps the last chosen date for the whole
// run, so the next date lookup, on any window, starts from it.
#pragma once

#include <QString>

namespace lumbra {

QString& FechaElegida();

}  // namespace lumbra
