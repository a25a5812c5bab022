// Internal: a tolerant INI reader/writer shared by the settings file and the
// suite's INI files. Sections and keys compare ignoring letter case; values
// are trimmed, and one pair of double quotes around a value is removed.
#pragma once

#include <QString>
#include <QStringList>

namespace lumbra::detalle {

// Reads the file's text: UTF-8 when it is valid UTF-8, else Windows-1252.
// ok false when the file cannot be read.
QString LeerTextoIni(const QString& ruta, bool* ok = nullptr);

// Value of clave in [seccion] of the text; found false when missing.
QString ValorIni(const QString& texto, const QString& seccion, const QString& clave, bool* encontrado);

// The text with clave in [seccion] set to valor (the line replaced, or added
// at the end of the section, or a new section appended). Lines end in CR LF.
QString FijarValorIni(const QString& texto, const QString& seccion, const QString& clave, const QString& valor);

}  // namespace lumbra::detalle
