// Shared test fixtures: the database engines every database test runs on, and
// fresh empty databases on each of them.
#pragma once

#include "library/datos/clsDatos.h"

#include <QString>
#include <vector>

namespace prueba {

// SQLite always; PostgreSQL when LUMBRA_TEST_PG names a server
// ("host,port", user postgres, no password). When LUMBRA_REQUIERE_PG is set,
// a missing server is a failure, not a skip.
std::vector<lumbra::Motor> Motores();
const char* NombreMotor(lumbra::Motor m);

// Name for gtest's parameterised tests: "SQLite" or "PostgreSQL".
struct NombreParametroMotor {
    template <class T>
    std::string operator()(const T& info) const {
        return NombreMotor(info.param);
    }
};

// Connects `datos` to a new empty database of the engine (a temporary file for
// SQLite, a new database in the test cluster for PostgreSQL). The database is
// removed when the running test ends: keep none from one test to the next.
void ConectarBaseVacia(lumbra::clsDatos& datos, lumbra::Motor motor);

// Server text and user of the test cluster, for tests that connect by hand.
QString ServidorPostgres();

// A folder that lives until the process ends.
QString CarpetaTemporalPrueba();

// The source tree, for tests that compare with files kept beside the code. It
// comes from the environment (ctest sets LUMBRA_FUENTES), so that no object
// file holds an absolute path and a new clone reuses the compiler cache.
QString CarpetaFuentes();

}  // namespace prueba
