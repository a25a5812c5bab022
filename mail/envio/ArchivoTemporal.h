// One temporary text file at a time in the work folder: open (named after the
// time of day), write a line, close and show, close and delete.
#pragma once

#include <QString>
#include <QTime>

#include <functional>

namespace lumbra {

// Modo 1 open (Ruta: wanted path, empty for a new name; Texto written when
// not blank), 2 write a line (CR CR LF, or CR LF for an "xls" path), 3 close
// and open with its program, 4 close and delete. Ruta receives the current
// path in every mode; a path already open (the same name within one
// second) fails and leaves Ruta as it came.
void ArchivoTemporal(int Modo, const QString& Texto, QString Extension, QString& Ruta);

// The clock that names new files (tests fix it); returns the previous one.
using RelojTemporal = std::function<QTime()>;
RelojTemporal EstablecerRelojTemporal(RelojTemporal reloj);

}  // namespace lumbra
