// Regional settings and the text conversions of numbers and dates that the
// whole system uses. The settings are explicit (not taken from the host's
// locale) with Spanish defaults; one process-wide object, which tests and the
// start-up may change.
#pragma once

#include "library/base/Moneda.h"

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace lumbra {

struct ConfiguracionRegional {
    QChar SeparadorDecimal = QLatin1Char(',');
    QChar SeparadorMiles = QLatin1Char('.');
    QChar SeparadorFecha = QLatin1Char('/');
    QChar SeparadorHora = QLatin1Char(':');
    // Short date pattern in the letters of FormatearFecha ("dd/mm/yyyy"); its
    // "/" stands for SeparadorFecha. Dates are read day first.
    QString FechaCorta = QStringLiteral("dd/mm/yyyy");
    // Number of decimals of the local currency format.
    int DigitosMoneda = 2;
};

// The process-wide settings (mutable: the start-up or a test may change them).
ConfiguracionRegional& Regional();
// Back to the Spanish defaults.
void RestablecerRegional();
// The defaults, then whatever the settings file (Ajustes) gives in its
// section [Regional]: SeparadorDecimal, SeparadorMiles, SeparadorFecha,
// SeparadorHora (one character each), FechaCorta, DigitosMoneda. Called once
// at start-up; a missing or unusable key keeps the default.
void CargarRegionalDeAjustes();

// ---- Numbers ---------------------------------------------------------------

// Format-like number text. Pattern characters: "0" digit always written,
// "#" digit written when significant, "." decimal separator, "," thousands
// grouping (anywhere in the integer part), anything else copied literally
// (a leading "$ " for example). "." and "," are written as the regional
// separators. Examples with the Spanish defaults:
//   FormatearNumero(1234.5, "###,###,###,###0.00") -> "1.234,50"
//   FormatearNumero(2, "############0.")            -> "2,"
//   FormatearNumero(0.5, "#####.00")                 -> ",50"
//   FormatearNumero(5, "#####00")                    -> "05"
// The Moneda form rounds exactly (half away from zero, as the Format function
// does; callers that need half to even round with Moneda::Redondear first);
// the double form rounds the number's shortest decimal text the same way.
QString FormatearNumero(Moneda valor, const QString& patron);
QString FormatearNumero(double valor, const QString& patron);

// Val-like reading: blanks, tabs and line feeds are skipped anywhere; an
// optional sign, digits, one "." (always the decimal mark, whatever the
// regional settings), an optional exponent E/D with sign; reading stops at
// the first other character. "&H1F"/"&O17" read hexadecimal/octal. Nothing
// readable gives 0. "0010" -> 10, "12AB" -> 12, "1.5" -> 1.5, " 1 2" -> 12.
double Val(const QString& texto);

// An amount in a regional text; see Moneda::DesdeTexto. Rules: blanks around
// are ignored; optional sign (also a leading or trailing "-", or parentheses);
// digits; the regional decimal separator; the thousands separator is skipped
// when a group of three digits follows it. When the regional decimal separator
// is not "." and the text holds no regional decimal separator, a single "."
// that is not followed by exactly three digits is taken as the decimal point
// ("12.5" -> 12.5, "1.234" -> 1234, "1.234,5" -> 1234.5). Reading stops at
// the first other character ("12AB" -> 12). Empty gives 0. More than four
// decimals round half to even.
Moneda ValorMoneda(const QString& texto);
// A value of a field: numbers convert exactly (no text involved); a text
// reads as above; Null/invalid gives 0.
Moneda ValorMoneda(const QVariant& valor);

// IsNumeric-like: true when the trimmed text is a whole number read by the
// rules of ValorMoneda with nothing left over (either "." or the regional
// separator as decimal mark; an exponent allowed). "" and blanks are false.
bool EsNumerico(const QString& texto);

// What a number box may hold while it is typed or pasted: digits, with
// `decimales` at most one regional decimal separator, with `signo` one "-"
// in front; nothing else (no blank, no thousands separator, no exponent, no
// letter). "" and a bare sign or separator pass: an edit goes through them.
// With the Spanish defaults "-12,5" passes, "12.5", "1.234,56", "12,3,4"
// and "60abc" do not.
bool TextoNumeroAdmitido(const QString& texto, bool decimales = true, bool signo = true);

// Whole number in a text: the Val-like leading number, cut to an integer
// toward zero ("12AB" -> 12, "" -> 0, "7,9" -> 7). Out-of-range values are
// clamped to the 64-bit range.
long long ValorEnteroTexto(const QString& texto);

// ---- Dates -----------------------------------------------------------------

// Date text with the letters of the system's patterns: d, dd (day), m, mm
// (month; minutes when right after h/hh), mmm/mmmm (Spanish month name),
// yy, yyyy, h, hh (24-hour), n, nn (minutes), s, ss; "/" and ":" are written
// as the regional separators; other characters are copied.
//   FormatearFecha(dt, "dd/mm/yyyy") -> "01/12/2026"
//   FormatearFecha(dt, "dd/mm/yy hh:mm") -> "01/12/26 09:05"
QString FormatearFecha(const QDateTime& fecha, const QString& patron);
QString FormatearFecha(const QDate& fecha, const QString& patron);

// The regional short date ("01/12/2026").
QString TextoFechaCorta(const QDate& fecha);
// The general date form: short date, followed by " hh:mm:ss" when the time is
// not midnight ("01/12/2026", "01/12/2026 13:05:00").
QString TextoFechaGeneral(const QDateTime& fecha);

// Reads a date as typed in the regional settings, day first: d/m/yyyy,
// d-m-yyyy, d.m.yyyy, d/m/yy (yy below 30 is 20yy, else 19yy), d/m (current
// year), optionally followed by a time h:mm or h:mm:ss; also yyyy-mm-dd[
// or T]hh:mm[:ss] and yyyymmdd. Blanks around the text and one pair of
// apostrophes around it are allowed. An impossible date (30/02/2026) or any
// other text gives an invalid QDateTime (and *ok false).
QDateTime LeerFecha(const QString& texto, bool* ok = nullptr);
// IsDate-like: LeerFecha succeeds.
bool EsFecha(const QString& texto);
// A date value of a field: QDate/QDateTime as is, text through LeerFecha.
QDateTime ValorFecha(const QVariant& valor, bool* ok = nullptr);

// DateDiff("d", desde, hasta): calendar days from desde to hasta (negative
// when hasta is earlier); the times of day are ignored.
long long DiasEntre(const QDate& desde, const QDate& hasta);
long long DiasEntre(const QDateTime& desde, const QDateTime& hasta);

// ---- Values to text --------------------------------------------------------

// The standard text conversion of a database value under the regional
// settings (what writing a field "unformatted" means): Null/invalid -> "";
// integers as digits; reals and amounts with the regional decimal separator,
// no grouping, no trailing zeros (reals with up to 15 significant digits);
// dates in the general date form; booleans "True"/"False"; byte arrays
// decoded from Windows-1252; text unchanged.
QString TextoValor(const QVariant& valor);
// TextoValor for the value of an amount column, whose real numbers hold an
// amount of four decimals: a real is written as that amount (Moneda::Texto:
// "25", "3,75", "-0,5"; "0" for a floating-point residue such as 5.55e-17,
// which TextoValor would write in exponent form), and one beyond the amounts'
// range as its whole number, never in exponent form. Every other value as
// TextoValor writes it.
QString TextoImporte(const QVariant& valor);

}  // namespace lumbra
