// Texts, lists of lines and engines printed readably when an expectation
// fails, instead of gtest's bytes.
#pragma once

#include "library/datos/clsDatos.h"
#include "tests/support/soporte.h"

#include <QString>
#include <QStringList>

#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << "{\n";
    for (const QString& s : l) *os << "  \"" << s.toStdString() << "\"\n";
    *os << "}";
}
QT_END_NAMESPACE

namespace lumbra {
inline void PrintTo(Motor m, std::ostream* os) { *os << prueba::NombreMotor(m); }
}  // namespace lumbra
