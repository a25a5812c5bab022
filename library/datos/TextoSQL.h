// Values written into SQL text. Doubling the apostrophes is the barrier that
// keeps a typed or stored text from ending its literal early, so every
// statement built by hand gets its values from here: an ordinary value gives
// the very same text, one with an apostrophe stays inside its literal.
#pragma once

#include <QString>
#include <QVariant>

namespace lumbra {

// The text as it stands between apostrophes: each apostrophe doubled.
QString Apostrofes(const QString& texto);

// The text as a whole literal: between apostrophes, inner ones doubled.
QString LiteralSQL(const QString& texto);

// The text as a text column can keep it: without its NUL characters, which
// PostgreSQL refuses in any text and at which SQLite stops reading a
// statement. Every other character (form feed, CR LF, apostrophes) stays.
QString TextoGuardable(const QString& texto);
// A value as a text column can keep it: a text as TextoGuardable leaves it,
// any other value unchanged.
QVariant ValorGuardable(const QVariant& valor);

// `columna` compared with a key code in both the forms stored rows hold it
// in: right-aligned to `ancho` ("   X", the form this system writes) and as
// typed ("X", the form other programs of the suite left). The code columns
// of SQLite and PostgreSQL ignore blanks on either side, so either form
// finds both there; on SQL Server leading blanks count. A code that fills
// its width has a single form: "TC='NCPE'"; otherwise
// "LETRA IN ('   X','X')". Apostrophes doubled.
QString CondicionCodigo(const QString& columna, const QString& codigo, int ancho = 4);

// A number written with "." as decimal mark, without exponent or trailing
// zeros, to 15 significant digits; minus zero and a value that is not a
// number give "0".
QString NumeroSQL(double valor);

}  // namespace lumbra
