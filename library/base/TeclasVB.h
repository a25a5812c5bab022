// Key codes as the old runtime's KeyDown events give them (the windows map Qt's
// keys to these), so that key handling reads by name.
#pragma once

namespace lumbra {

inline constexpr int TeclaEnter = 13;
inline constexpr int TeclaEscape = 27;
inline constexpr int TeclaFin = 35;
inline constexpr int TeclaArriba = 38;
inline constexpr int TeclaAbajo = 40;
inline constexpr int TeclaInsertar = 45;
inline constexpr int TeclaSuprimir = 46;
inline constexpr int TeclaF2 = 113;
inline constexpr int TeclaF5 = 116;
inline constexpr int TeclaF9 = 120;

}  // namespace lumbra
