// Small shared utilities without windows: list conditions, file tests, the
// server date, opening a file with its program.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace lumbra {

// True when the file (double quotes removed from the path) opens for reading.
bool ExisteRutaArchivo(const QString& ruta);

// campo+operador+comilla+v0+comilla, then conector+... per further value,
// then conector+campo+" is null " when asked; "1=1" on any failure (such as
// an empty list). Apostrophes inside a value quoted with "'" are doubled; an
// unquoted value must be a number (regional form, as EsNumerico reads it) and
// is written as SQL writes that number ("1,5" -> 1.5).
QString ArmaCondicionLista(const QString& campo, const QString& operador, const QStringList& valores,
                           const QString& conector, const QString& comilla, bool incluirNulos, bool omitirVacios);

// "," when the regional settings write 10/3 with a comma, else ".".
QString SeparadorDecimal();

// The database server's date and time; the configured FECHAOPERHASTA (with
// UTILIZARFECHADIA) or the local clock when the server gives none.
QDateTime FechaServidor();

// Opens the file with its associated program (quoted when it holds a blank).
void AbreArchivo(const QString& ruta, bool mostrar);

}  // namespace lumbra
