// Stopping a statement that another thread is running on a connection: a
// search that is aborted must not wait for a long read made beside it.
#pragma once

#include "library/datos/clsDatos.h"

#include <functional>

namespace lumbra {

// Made on the thread that owns `datos`, once it is connected. The function
// returned may be called from any thread while the connection stays open: it
// makes the statement running on it end at once with an error (SQLite: an
// interrupt; PostgreSQL: a cancel request to the server). It does nothing
// when no statement is running. Empty for an engine that offers neither.
std::function<void()> ManejadorInterrupcion(clsDatos& datos);

}  // namespace lumbra
