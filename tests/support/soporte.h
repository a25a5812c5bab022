// Shared test fixtures: the database engines every database test runs on, and
// fresh empty databases on each of them.
#pragma once

#include "library/datos/clsDatos.h"

#include <QString>
#include <QStringList>
#include <functional>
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

// Connects `datos` to a new database of the engine holding what `preparar`
// makes of an empty one (the company schema, say), as ConectarBaseVacia and
// then `preparar` would. `preparar` runs once per test program and `clave`:
// each test gets a copy of that database (a copy of the file on SQLite, a
// database made from it as template on PostgreSQL), which costs much less
// than creating a hundred tables, views and indexes again. Removed when the
// running test ends, as an empty one.
void ConectarBasePreparada(lumbra::clsDatos& datos, lumbra::Motor motor, const QString& clave,
                           const std::function<void(lumbra::clsDatos&)>& preparar);

// Connects `otra` to the database `datos` is connected to, with the same
// login, as a second connection of the program would (on the calling
// thread).
void ConectarOtra(const lumbra::clsDatos& datos, lumbra::clsDatos& otra);

// On SQLite, makes the code columns of the connection of `datos` compare as
// SQL Server's case-insensitive collation does: case and trailing blanks
// ignored, leading blanks counted ("   X" and "X" differ), and rebuilds the
// indexes for it. A statement that names a code in only one of the forms
// stored rows hold it in then misses the others, as on SQL Server. False (and
// nothing changed) on the other engines.
bool CodigosComoSQLServer(lumbra::clsDatos& datos);

// Server text and user of the test cluster, for tests that connect by hand.
QString ServidorPostgres();

// A folder that lives until the process ends.
QString CarpetaTemporalPrueba();

// Every entry of `carpeta` and below it (hidden ones too), relative to it,
// sorted: what a test wrote there, or that it wrote nothing.
QStringList ContenidoCarpeta(const QString& carpeta);

// The source tree, for tests that compare with files kept beside the code:
// LUMBRA_FUENTES (ctest sets it), else the source folder of the build the
// program lies in (its CMakeCache.txt), so that build/bin/<suite> runs alone
// too. No object file holds the path: a new clone reuses the compiler cache.
// When neither gives a folder, the running test fails saying that
// LUMBRA_FUENTES is missing, and the result is "".
QString CarpetaFuentes();
// The same, with the build looked for from `carpetaPrograma` and the folders
// above it instead of the program's own folder.
QString CarpetaFuentesDesde(const QString& carpetaPrograma);

// Makes a file impossible to write again, or writable again: immutable
// where the file system allows it (not even root writes it then), read-only
// in a read-only folder otherwise. False when neither can be done.
bool Inmutable(const QString& archivo, bool si);

}  // namespace prueba
