// Text helpers the frame's routines share (not part of its interface).
#pragma once

#include "library/base/ConversionVB.h"
#include "library/datos/clsDatos.h"

#include <QString>
#include <QtGlobal>

#include <cmath>

namespace lumbra::interno {

// Blanks (spaces only) removed at both ends, as the suite's Trim does.
inline QString Recortar(const QString& t) {
    qsizetype a = 0, b = t.size();
    while (a < b && t.at(a) == QLatin1Char(' ')) ++a;
    while (b > a && t.at(b - 1) == QLatin1Char(' ')) --b;
    return t.mid(a, b - a);
}

inline bool EsBlanco(const QString& t) { return Recortar(t).isEmpty(); }

// A real number rounded to a whole number, a half to the even number.
inline double RedondearPar(double v) { return std::nearbyint(v); }

}  // namespace lumbra::interno
