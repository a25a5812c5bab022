// Text helpers the frame's routines share (not part of its interface).
#pragma once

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

// Apostrophes doubled, for a value between apostrophes in SQL text.
inline QString DoblarApostrofes(const QString& t) {
    QString r = t;
    r.replace(QLatin1Char('\''), QLatin1String("''"));
    return r;
}

inline bool IgualSinMayusculas(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A real number rounded to a whole number, a half to the even number.
inline double RedondearPar(double v) { return std::nearbyint(v); }

[[noreturn]] inline void Lanzar(long numero, const QString& descripcion, const QString& origen = QString()) {
    throw ErrorLibreria{numero, descripcion, origen};
}

// The suite's conversion errors.
inline constexpr long ErrArgumentoInvalido = 5;
inline constexpr long ErrDesbordamiento = 6;
inline constexpr long ErrSubindice = 9;
inline constexpr long ErrTipos = 13;
inline constexpr long ErrArchivoNoEncontrado = 53;

// Whole number in a 16-bit range, or the overflow error.
inline qint16 AEntero16(double v) {
    const double r = RedondearPar(v);
    if (!(r >= -32768.0 && r <= 32767.0)) Lanzar(ErrDesbordamiento, QStringLiteral("Desbordamiento"));
    return static_cast<qint16>(r);
}
inline qint32 AEntero32(double v) {
    const double r = RedondearPar(v);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) Lanzar(ErrDesbordamiento, QStringLiteral("Desbordamiento"));
    return static_cast<qint32>(r);
}

}  // namespace lumbra::interno
