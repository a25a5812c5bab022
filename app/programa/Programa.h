// The program's start-up wiring in one place. The lower layers reach the
// windows, dialogs and procedures above them only through run-time seams
// (hooks, a procedure registry, the report engine's destinations), which no
// include shows: both executables install all of them here, before their
// first window opens, and this file lists them.
#pragma once

#include <QStringList>

namespace lumbra {

// What must be set before the application object exists: the process's
// environment (the time zone, the browser pane's sandbox and GL variables),
// which nothing writes later, and shared OpenGL contexts.
void PrepararProceso();

// Installs every seam of EnlacesVacios() and names the program's version;
// called once, right after the application object is made.
void InstalarPrograma();

// The seams that are still empty, by name (none once InstalarPrograma ran).
QStringList EnlacesVacios();

}  // namespace lumbra
