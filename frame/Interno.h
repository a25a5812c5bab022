// Text helpers the frame's routines share (not part of its interface).
#pragma once

#include "library/base/ConversionVB.h"

#include <QString>
#include <QtGlobal>

#include <cmath>

namespace lumbra::interno {

inline bool EsBlanco(const QString& t) { return Recortar(t).isEmpty(); }

// A real number rounded to a whole number, a half to the even number.
inline double RedondearPar(double v) { return std::nearbyint(v); }

}  // namespace lumbra::interno
