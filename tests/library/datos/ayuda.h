// Small helpers of the data-layer tests.
#pragma once

#include "library/datos/clsDatos.h"
#include "tests/support/Legible.h"
#include "tests/support/soporte.h"

#include <QString>
#include <QVariant>
#include <ostream>

inline std::ostream& operator<<(std::ostream& os, const QString& s) { return os << s.toStdString(); }
