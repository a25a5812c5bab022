// Small helpers of the data-layer tests.
#pragma once

#include "library/datos/clsDatos.h"
#include "tests/support/soporte.h"

#include <QString>
#include <QVariant>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline std::ostream& operator<<(std::ostream& os, const QString& s) { return os << s.toStdString(); }

namespace lumbra {
// gtest shows the engine of a parameterised test by its name
inline void PrintTo(Motor m, std::ostream* os) { *os << prueba::NombreMotor(m); }
}  // namespace lumbra
