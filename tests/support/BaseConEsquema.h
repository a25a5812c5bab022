// A new database with the company schema for a test, copied from one made
// once per test program.
#pragma once

#include "db/Esquema.h"
#include "tests/support/soporte.h"

namespace prueba {

// What ConectarBaseVacia and then lumbra::db::CrearEsquema give.
inline void ConectarBaseConEsquema(lumbra::clsDatos& datos, lumbra::Motor motor) {
    ConectarBasePreparada(datos, motor, QStringLiteral("esquema"),
                          [](lumbra::clsDatos& d) { lumbra::db::CrearEsquema(d); });
}

}  // namespace prueba
