// The connection's password kept out of the texts the data layer and the
// frame show or write (errors, the statement trace, the end-of-process line).
#pragma once

#include <QString>

namespace lumbra {

// A text with the password masked as "****" only where it stands as a value:
// the value of a key that names a password ("PWD=", "Password=",
// "@Password=", in any letter case), and `password` itself where it is a
// whole value (quoted, braced, or after "=" up to ";" or a blank). Elsewhere
// the text stays as it is, so a short password never blanks ordinary words.
QString OcultarPassword(const QString& texto, const QString& password = QString());

}  // namespace lumbra
