// The built-in style sheets of the window skins.
#pragma once

#include <QString>

namespace lumbra {

// The style sheet of a skin number (1 Vista, 2 Luna, 3 Royale, 4 iTunes,
// any other Office 2007).
QString HojaEstiloSkin(int numero);

}  // namespace lumbra
