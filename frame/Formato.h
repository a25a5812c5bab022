// Formatting and small utilities shared by the whole system.
#pragma once

#include "library/base/Moneda.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace lumbra {

// Amount text with the decimals chosen by `decimales`: -3 text unchanged, -1
// the configured CantidadDecimales, 0 the locale's currency decimals, -2 none,
// n > 0 exactly n. Raises ErrorLibreria for other negative codes.
QString FmtMoneda(const QString& importe, int decimales = -1, bool separadorMiles = false);
// The number of decimals that FmtMoneda writes for the code `decimales`
// (not -3).
int DecimalesMoneda(int decimales = -1);
// An amount as FmtMoneda writes it: rounded to DecimalesMoneda(decimales), a
// half to the even digit. What a box shows of an amount and what is stored
// of it; an amount that no longer fits once rounded raises the overflow.
Moneda RedondearImporte(const Moneda& importe, int decimales = -1);

// Minutes as hours:minutes (or decimal hours with the separator ".").
QString FmtHoras(const QVariant& minutos, qint32& horas, qint32& resto, bool forzarDosPuntos = false);
QString FmtHoras(const QVariant& minutos, bool forzarDosPuntos = false);

// Yes/no words (see the rules of each default).
bool ValorLogico(const QString& texto, bool porDefecto);

// Display patterns: "dd/mm/yy hh:mm", "dd/mm/yy", "hh:mm".
QString FormatoFechaHora();
QString FormatoFecha();
QString FormatoHora();
// A date and time written with one of those patterns ("/" and ":" are the
// locale's separators).
QString FormatearFechaHora(const QDateTime& momento, const QString& patron);

// Element `posicion` (from 1) of `texto` split at `separador`, trimmed.
QString ExtraerElemento(const QString& texto, qint32 posicion, const QString& separador);

bool ContieneApostrofe(const QString& texto);

// True when the file can be opened for reading.
bool ExisteArchivo(const QString& ruta);

// An absolute path: a relative one is taken from the program folder; a folder
// (no "." after the first character) ends in the separator. "" for texts
// shorter than 3 characters.
QString RutaCompleta(const QString& ruta);

}  // namespace lumbra
