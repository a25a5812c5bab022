// The old runtime's conversions the whole system relies on: whole numbers
// with their range check, truth values, text compared without regard to
// case, text trimmed of its blanks, the text a single-line box may hold,
// and the errors they raise (6
// "Desbordamiento", 13 "No coinciden los tipos"), with one text each.
#pragma once

#include "library/base/ErrorLibreria.h"
#include "library/base/ErroresRuntime.h"

#include <QString>
#include <QVariant>
#include <QtGlobal>

namespace lumbra {

// Raises error 6 "Desbordamiento" with `origen`.
[[noreturn]] void ErrorDesbordamiento(const QString& origen = QString());
// Raises error 13 "No coinciden los tipos" with `origen`.
[[noreturn]] void ErrorTipos(const QString& origen = QString());

// A real number as a 16-bit Integer: nearest whole number, a half to the even
// one; outside -32768..32767 (or not a number) raises error 6.
qint16 CInt(double valor, const QString& origen = QString());
// The same as a 32-bit Long.
qint32 CLng(double valor, const QString& origen = QString());

// Whether the value holds one of the whole-number types (bool and the
// character types not counted).
bool EsTipoEntero(const QVariant& valor);

// A value as a truth value: empty or Null false, a number true when it is not
// 0, the words True/Verdadero and False/Falso in any case; anything else
// raises error 13 with `origen`.
bool CBool(const QVariant& valor, const QString& origen = QString());

// Two texts equal but for upper and lower case.
inline bool IgualTexto(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
inline bool IgualTexto(const QString& a, QLatin1StringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
inline bool IgualTexto(const QString& a, const char* b) { return IgualTexto(a, QLatin1StringView(b)); }

// The text without the blanks at either end, as the old runtime's Trim: only
// spaces go; tabs, line ends and other white space stay.
inline QString Recortar(const QString& texto) {
    qsizetype inicio = 0, fin = texto.size();
    while (inicio < fin && texto.at(inicio) == QLatin1Char(' ')) ++inicio;
    while (fin > inicio && texto.at(fin - 1) == QLatin1Char(' ')) --fin;
    return texto.mid(inicio, fin - inicio);
}

// The text as a single-line box holds it, and so as it is searched, stored
// and printed: no control character (C0, DEL, C1) and no invisible format
// character (Unicode's Cf: zero-width space, the joiners, a BOM, the soft
// hyphen, direction marks, tags), which the box would not show. A line end
// (CR, LF, CR LF, NEL, the Unicode line and paragraph separators) at the end
// goes, so that a spreadsheet cell pasted with its line end is the value
// typed; every other line end and every tab becomes one blank, as the box
// draws it; any other control or format character goes. A character outside
// the basic plane counts as one, not as its two UTF-16 halves.
QString TextoDeUnaLinea(const QString& texto);
// Whether TextoDeUnaLinea leaves the text as it is.
bool EsTextoDeUnaLinea(const QString& texto);
// A code (an account, a customer, a reason) as it is looked up, compared and
// stored: its single-line text without the blanks at either end.
inline QString CodigoAjustado(const QString& texto) { return Recortar(TextoDeUnaLinea(texto)); }

}  // namespace lumbra
