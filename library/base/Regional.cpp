/*
 * Converts numbers and dates between values and text under one process-wide regional
 * configuration, which CargarRegionalDeAjustes fills from the settings file. Number formatting
 * scales an exact Decimal to the pattern's decimals, then splits, trims, pads and groups its digit
 * string. Number reading has two paths. Val gathers a Val-like prefix and gives a double.
 * LeerNumeroRegional walks a regional text into a Decimal, which MonedaDe rounds to a four-decimal
 * amount. Dates are formatted by splitting a pattern into tokens and writing each one; they are
 * read by trying a day-first, an ISO and a compact pattern in that order. Every function reads
 * Regional() when it is called, so a settings change only affects later calls.
 */
#include "library/base/Regional.h"

#include "library/base/Ajustes.h"
#include "library/base/ArchivoTexto.h"
#include "library/base/EstadoProceso.h"
#include "library/base/NumeroDecimal.h"

#include <QRegularExpression>
#include <QTime>

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace lumbra {

using detalle::Decimal;
using detalle::Redondeo;

LUMBRA_ESTADO_PROCESO(ConfiguracionRegional, Regional, "regional")

void RestablecerRegional() { Regional() = ConfiguracionRegional(); }

void CargarRegionalDeAjustes() {
    // Resetting first means a key missing from the file gets the default rather than a value left
    // by an earlier load or a test.
    RestablecerRegional();
    ConfiguracionRegional& r = Regional();
    auto caracter = [](const char* clave, QChar& destino) {
        const QString v = Ajustes::Valor(QStringLiteral("Regional/") + QLatin1String(clave));
        // Only a value of exactly one character is taken; an empty or longer value keeps the
        // default.
        if (v.size() == 1) destino = v[0];
    };
    caracter("SeparadorDecimal", r.SeparadorDecimal);
    caracter("SeparadorMiles", r.SeparadorMiles);
    caracter("SeparadorFecha", r.SeparadorFecha);
    caracter("SeparadorHora", r.SeparadorHora);
    const QString fecha = Ajustes::Valor(QStringLiteral("Regional/FechaCorta")).trimmed();
    if (!fecha.isEmpty()) r.FechaCorta = fecha;
    bool ok = false;
    const int digitos = Ajustes::Valor(QStringLiteral("Regional/DigitosMoneda")).trimmed().toInt(&ok);
    // A value that is not an integer, or is outside 0..4, keeps the default.
    if (ok && digitos >= 0 && digitos <= 4) r.DigitosMoneda = digitos;
}

// ---- Number formatting -----------------------------------------------------

namespace {

// These four characters form the numeric core of a pattern. Everything before the first of them is
// the prefix and everything after the last is the suffix.
bool EsMarcador(QChar c) {
    return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char(',') || c == QLatin1Char('.');
}

// Example with the defaults, "#####.00" and 0.5: the core is the whole pattern, minEnteros is 0,
// and minDecimales and maxDecimales are both 2. Escalar gives "50", which padding turns into
// "050". The integer part is "0", stripped to "", and the fraction is "50", so the result is
// ",50".
QString Formatear(const Decimal& valor, const QString& patron) {
    const ConfiguracionRegional& reg = Regional();
    int ini = 0;
    int fin = int(patron.size());
    while (ini < fin && !EsMarcador(patron[ini])) ++ini;
    while (fin > ini && !EsMarcador(patron[fin - 1])) --fin;
    const QString prefijo = patron.left(ini);
    const QString sufijo = patron.mid(fin);
    const QString nucleo = patron.mid(ini, fin - ini);

    const int posPunto = int(nucleo.indexOf(QLatin1Char('.')));
    const QString parteEntera = posPunto < 0 ? nucleo : nucleo.left(posPunto);
    const QString parteDecimal = posPunto < 0 ? QString() : nucleo.mid(posPunto + 1);
    // Only the '0's of the integer part set its minimum width; a '#' adds nothing. One ','
    // anywhere in the integer part turns grouping on.
    const int minEnteros = int(parteEntera.count(QLatin1Char('0')));
    const bool agrupar = parteEntera.contains(QLatin1Char(','));
    const int minDecimales = int(parteDecimal.count(QLatin1Char('0')));
    // The '0's after the point are always written, and the '#'s are written only when significant.
    // For "0.0##", min is 1 and max is 3.
    const int maxDecimales = minDecimales + int(parteDecimal.count(QLatin1Char('#')));

    // The digits are the value times 10^maxDecimales, rounded to an integer. For example, 1234.5
    // with two decimals gives "123450".
    const Decimal escalado = detalle::Escalar(valor, maxDecimales, Redondeo::MitadLejosDeCero);
    std::string d = escalado.digitos;
    // The string is left-padded to at least one digit more than maxDecimales, so the split below
    // always leaves an integer part. For example, "5" with two decimals becomes "005", which
    // splits into "0" and "05".
    if (int(d.size()) < maxDecimales + 1) d = std::string(std::size_t(maxDecimales + 1 - int(d.size())), '0') + d;
    std::string entero = d.substr(0, d.size() - std::size_t(maxDecimales));
    std::string fraccion = d.substr(d.size() - std::size_t(maxDecimales));
    const std::size_t p = entero.find_first_not_of('0');
    // Stripping leading zeros turns an all-zero integer part into "", so a pattern of only '#'
    // writes no integer digit; minEnteros pads the '0's back.
    entero = p == std::string::npos ? std::string() : entero.substr(p);
    // The fraction then loses trailing zeros down to minDecimales. With max 3 and min 1, "500"
    // becomes "5".
    if (int(entero.size()) < minEnteros)
        entero = std::string(std::size_t(minEnteros - int(entero.size())), '0') + entero;
    while (int(fraccion.size()) > minDecimales && fraccion.back() == '0') fraccion.pop_back();

    QString textoEntero = QString::fromStdString(entero);
    if (agrupar) {
        // Separators go in from the right every three digits, and i > 0 keeps one from going in
        // front. "1234567" gets one at 4 and then at 1, giving "1.234.567".
        for (int i = int(textoEntero.size()) - 3; i > 0; i -= 3) textoEntero.insert(i, reg.SeparadorMiles);
    }
    QString r;
    // The sign goes before the prefix, so a "$ " pattern gives "-$ 5". Escalar clears negativo
    // when the rounded result is zero, so no "-0" appears.
    if (escalado.negativo) r += QLatin1Char('-');
    r += prefijo + textoEntero;
    // The separator is written whenever the pattern has a point, even when no fraction digit
    // follows ("2,").
    if (posPunto >= 0) r += reg.SeparadorDecimal;
    r += QString::fromStdString(fraccion) + sufijo;
    return r;
}

}  // namespace

QString FormatearNumero(Moneda valor, const QString& patron) {
    // The amount's ten-thousandths with exponent -4 give the exact value. For example, 12.5 is
    // 125000 × 10^-4.
    return Formatear(detalle::DesdeEntero(valor.Diezmilesimos(), -4), patron);
}

QString FormatearNumero(double valor, const QString& patron) {
    // A NaN or infinity gives empty text, because DesdeDouble takes finite values only.
    if (!std::isfinite(valor)) return QString();
    return Formatear(detalle::DesdeDouble(valor), patron);
}

// ---- Number reading --------------------------------------------------------

double Val(const QString& texto) {
    // Blanks, tabs and line feeds are skipped wherever they are.
    std::string s;
    s.reserve(std::size_t(texto.size()));
    for (QChar c : texto) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) continue;
        // A non-ASCII character becomes '\x01'. It matches none of the rules below, so reading
        // stops there.
        s.push_back(c.unicode() < 128 ? char(c.unicode()) : '\x01');
    }
    std::size_t i = 0;
    // For "&H"/"&O" the digits are read in base 16 or 8 ("&H1F" gives 31). If there are no digits
    // or the value is too large, from_chars leaves v at 0.
    if (s.size() >= 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h' || s[1] == 'O' || s[1] == 'o')) {
        const int base = (s[1] == 'H' || s[1] == 'h') ? 16 : 8;
        unsigned long long v = 0;
        std::from_chars(s.data() + 2, s.data() + s.size(), v, base);
        return double(v);
    }
    std::string numero;
    // At most one leading sign is copied.
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) numero.push_back(s[i++]);
    bool digitos = false, punto = false;
    // Digits and the first '.' are gathered. A second '.' ends the number, so "1.2.3" reads 1.2.
    for (; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9') {
            numero.push_back(s[i]);
            digitos = true;
        } else if (s[i] == '.' && !punto) {
            numero.push_back('.');
            punto = true;
        } else
            break;
    }
    // A text with no digits (".", "-", "abc") gives 0 before the exponent is looked at.
    if (!digitos) return 0.0;
    // 'D' is accepted like 'E' and written as 'e' for from_chars. The exponent is kept only when
    // at least one digit follows it: "2D3" gives 2000, while "1E" gives 1.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        std::size_t j = i + 1;
        std::string exp = "e";
        if (j < s.size() && (s[j] == '-' || s[j] == '+')) exp.push_back(s[j++]);
        bool hay = false;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') {
            exp.push_back(s[j++]);
            hay = true;
        }
        if (hay) numero += exp;
    }
    // from_chars does not accept a leading '+', so it is removed here.
    if (numero[0] == '+') numero.erase(0, 1);
    double v = 0.0;
    auto res = std::from_chars(numero.data(), numero.data() + numero.size(), v);
    // A magnitude too large for a double, such as "1e400", gives an infinity with the text's sign.
    if (res.ec == std::errc::result_out_of_range)
        return numero[0] == '-' ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return v;
}

namespace {

// The result of a regional read. hayDigitos false means nothing was read, and ValorMoneda gives 0.
// completa lets EsNumerico reject texts with something left over.
struct Lectura {
    Decimal numero;
    bool hayDigitos = false;
    bool completa = false;  // the whole text was a number
};

bool EsDigito(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Reads a number in the regional settings (rules in Regional.h, ValorMoneda).
Lectura LeerNumeroRegional(const QString& texto) {
    Lectura r;
    const ConfiguracionRegional& reg = Regional();
    const QChar dec = reg.SeparadorDecimal;
    const QChar mil = reg.SeparadorMiles;
    QString t = texto.trimmed();
    bool negativo = false;
    // Parentheses around the whole text mean negative, as in "(12,5)".
    if (t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')'))) {
        negativo = true;
        t = t.mid(1, t.size() - 2).trimmed();
    }
    // One leading '$' or euro sign is removed, both before and after a sign, so "-$5" and "$-5"
    // both read.
    auto quitarMoneda = [&t]() {
        if (t.startsWith(QLatin1Char('$')) || t.startsWith(QChar(0x20AC))) t = t.mid(1).trimmed();
    };
    quitarMoneda();
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        // The sign is combined with the parentheses, so "(-5)" is positive.
        negativo = negativo != (t[0] == QLatin1Char('-'));
        t = t.mid(1).trimmed();
        quitarMoneda();
    }
    // Only when the text holds no regional decimal separator may a '.' act as the decimal point
    // further on.
    const bool hayDecimalRegional = t.contains(dec);
    const int n = int(t.size());
    int i = 0;
    bool enDecimales = false;
    bool agrupado = false;
    // digitosGrupo counts the integer digits since the last thousands separator. The first group
    // must have 1 to 3 digits and must not start with '0'; each later group must have exactly 3.
    int digitosGrupo = 0;
    bool primerGrupo = true;
    char primerDigito = 0;
    for (; i < n; ++i) {
        const QChar c = t[i];
        if (EsDigito(c)) {
            r.numero.digitos.push_back(char(c.unicode()));
            r.hayDigitos = true;
            // Each decimal digit lowers the exponent by one, so "12,34" gives digits "1234" with
            // exponent -2.
            if (enDecimales)
                --r.numero.exponente;
            else {
                if (digitosGrupo == 0 && primerGrupo) primerDigito = char(c.unicode());
                ++digitosGrupo;
            }
            continue;
        }
        // Only the first decimal separator is taken. A second one breaks out below, leaving
        // completa false.
        if (c == dec && !enDecimales) {
            enDecimales = true;
            continue;
        }
        // With the defaults, "1.234,5" reads as follows. The group "1" is valid, "234" follows and
        // ',' is not a digit, so the '.' is skipped as grouping. The ',' then starts the decimals,
        // giving 12345 × 10^-1.
        if (c == mil && mil != dec && !enDecimales) {
            const bool grupoValido =
                primerGrupo ? (digitosGrupo >= 1 && digitosGrupo <= 3 && primerDigito != '0') : digitosGrupo == 3;
            const bool siguenTres = i + 3 < n && EsDigito(t[i + 1]) && EsDigito(t[i + 2]) && EsDigito(t[i + 3]);
            const bool cuartoNoDigito = i + 4 >= n || !EsDigito(t[i + 4]);
            if (grupoValido && siguenTres && cuartoNoDigito) {
                agrupado = true;
                primerGrupo = false;
                digitosGrupo = 0;
                continue;
            }
            // This point is reached only when '.' is the thousands separator and does not group
            // three digits. With the defaults, "12.5" and "0.5" take it as the decimal point.
            // "1.234.5" does not, because a group was already read, so reading stops at 1234.
            if (c == QLatin1Char('.') && dec != QLatin1Char('.') && !hayDecimalRegional && !agrupado) {
                enDecimales = true;
                continue;
            }
            break;
        }
        break;
    }
    // optional exponent
    if (i < n && r.hayDigitos && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        // An exponent without digits leaves i at the 'e', so the text is not complete.
        int j = i + 1;
        bool negExp = false;
        if (j < n && (t[j] == QLatin1Char('-') || t[j] == QLatin1Char('+'))) negExp = t[j++] == QLatin1Char('-');
        int e = 0;
        bool hay = false;
        while (j < n && EsDigito(t[j])) {
            // Accumulation stops growing at 100000, which keeps e from overflowing an int on very
            // long exponents.
            if (e < 100000) e = e * 10 + (t[j].unicode() - '0');
            ++j;
            hay = true;
        }
        if (hay) {
            r.numero.exponente += negExp ? -e : e;
            i = j;
        }
    }
    // a trailing minus sign ("12-")
    if (i < n && t[i] == QLatin1Char('-') && i == n - 1 && r.hayDigitos) {
        negativo = !negativo;
        ++i;
    }
    r.numero.negativo = negativo;
    // The text is complete only when every character was consumed and at least one digit was read.
    r.completa = r.hayDigitos && i == n;
    return r;
}

// Rounds to four decimals half to even. For example, 1.00005 becomes 10000.5 ten-thousandths and
// then 10000, while 1.00015 becomes 10002. A result beyond 64 bits throws overflow_error.
Moneda MonedaDe(const Decimal& d) {
    const Decimal escalado = detalle::Escalar(d, 4, Redondeo::MitadPar);
    std::int64_t v = 0;
    if (!detalle::AEntero(escalado, v)) throw std::overflow_error("Desbordamiento");
    return Moneda::DesdeDiezmilesimos(v);
}

}  // namespace

Moneda ValorMoneda(const QString& texto) {
    const Lectura l = LeerNumeroRegional(texto);
    // A partial read still counts ("12AB" gives 12); only a text with no digits gives zero.
    if (!l.hayDigitos) return Moneda();
    return MonedaDe(l.numero);
}

Moneda ValorMoneda(const QVariant& valor) {
    if (!valor.isValid() || valor.isNull()) return Moneda();
    if (valor.metaType() == QMetaType::fromType<Moneda>()) return valor.value<Moneda>();
    switch (valor.typeId()) {
        case QMetaType::Bool: return valor.toBool() ? Moneda(-1) : Moneda();  // True converts to -1
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::Long:
        case QMetaType::LongLong: {
            const long long n = valor.toLongLong();
            // This bound keeps n × Moneda::Escala inside the int64 range; anything larger throws.
            if (n > std::numeric_limits<std::int64_t>::max() / Moneda::Escala ||
                n < std::numeric_limits<std::int64_t>::min() / Moneda::Escala)
                throw std::overflow_error("Desbordamiento");
            return Moneda(n);
        }
        case QMetaType::UInt:
        case QMetaType::UShort:
        case QMetaType::UChar:
        case QMetaType::ULong:
        case QMetaType::ULongLong: {
            const unsigned long long n = valor.toULongLong();
            if (n > static_cast<unsigned long long>(std::numeric_limits<std::int64_t>::max() / Moneda::Escala))
                throw std::overflow_error("Desbordamiento");
            return Moneda(static_cast<long long>(n));
        }
        case QMetaType::Double:
        case QMetaType::Float: return Moneda::DesdeDouble(valor.toDouble());
        // Bytes are decoded as Windows-1252 and then read as regional text.
        case QMetaType::QByteArray: return ValorMoneda(DecodificarWindows1252(valor.toByteArray()));
        case QMetaType::QString: {
            // A plain machine number ("12.500", as some drivers hand over decimal
            // columns) reads with "." as decimal point whatever the settings.
            static const QRegularExpression maquina(QStringLiteral("^\\s*[-+]?\\d+\\.\\d+\\s*$"));
            const QString s = valor.toString();
            // When the regional mark is '.' itself, ordinary reading already handles these texts.
            if (Regional().SeparadorDecimal != QLatin1Char('.') && maquina.match(s).hasMatch()) {
                QString c = s.trimmed();
                Decimal d;
                if (c.startsWith(QLatin1Char('-'))) {
                    d.negativo = true;
                    c.remove(0, 1);
                } else if (c.startsWith(QLatin1Char('+')))
                    c.remove(0, 1);
                // "12.500" becomes digits "12500" with exponent -3, which is exactly 12.5, and
                // MonedaDe rounds it as any other read.
                const int p = int(c.indexOf(QLatin1Char('.')));
                d.digitos = (c.left(p) + c.mid(p + 1)).toStdString();
                d.exponente = -int(c.size() - p - 1);
                return MonedaDe(d);
            }
            return ValorMoneda(s);
        }
        case QMetaType::QDate:
        case QMetaType::QDateTime: {
            // the serial day number of the date (days since 30/12/1899)
            const QDateTime dt = valor.toDateTime();
            const QDate base(1899, 12, 30);
            // Whole days since the base date plus the fraction of the day. For example, 06:00 on
            // 31/12/1899 gives 1.25. A QDate converts at midnight.
            const double dias = double(base.daysTo(dt.date())) + double(dt.time().msecsSinceStartOfDay()) / 86400000.0;
            return Moneda::DesdeDouble(dias);
        }
        // Any other type is read through its own toString text.
        default: return ValorMoneda(valor.toString());
    }
}

bool EsNumerico(const QString& texto) {
    const Lectura l = LeerNumeroRegional(texto);
    if (l.completa) return true;
    // also accept "." as the decimal mark when the regional one is another
    if (Regional().SeparadorDecimal == QLatin1Char('.')) return false;
    QString t = texto;
    // A text that holds the regional separator gets no '.' fallback.
    if (t.contains(Regional().SeparadorDecimal)) return false;
    // This pattern accepts an optional sign, optional integer digits, a '.', at least one digit
    // and an optional exponent.
    static const QRegularExpression punto(QStringLiteral("^\\s*[-+]?\\s*\\d*\\.\\d+([eE][-+]?\\d+)?\\s*$"));
    return punto.match(t).hasMatch();
}

bool TextoNumeroAdmitido(const QString& texto, bool decimales, bool signo) {
    const QChar separador = Regional().SeparadorDecimal;
    bool conSeparador = false;
    // Each character must be a digit, a '-' at index 0 (with signo), or the first regional
    // separator (with decimales). An empty text passes because the loop never runs.
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) continue;
        if (signo && i == 0 && c == QLatin1Char('-')) continue;
        if (decimales && c == separador && !conSeparador) {
            conSeparador = true;
            continue;
        }
        return false;
    }
    return true;
}

long long ValorEnteroTexto(const QString& texto) {
    // The value is cut toward zero, so "7,9" reads 7 because Val stops at the ','.
    const double v = std::trunc(Val(texto));
    if (std::isnan(v)) return 0;
    // 9.2233720368547758e18 is 2^63, the first double beyond long long's range. Values at or past
    // either end are clamped instead of cast.
    if (v >= 9.2233720368547758e18) return std::numeric_limits<long long>::max();
    if (v <= -9.2233720368547758e18) return std::numeric_limits<long long>::min();
    return static_cast<long long>(v);
}

// ---- Dates -----------------------------------------------------------------

namespace {

// Indexed by month - 1.
const char* const kMeses[] = {"enero", "febrero", "marzo",      "abril",   "mayo",      "junio",
                              "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};
// Indexed by dayOfWeek() - 1, because QDate numbers Monday as 1.
const char* const kDias[] = {"lunes", "martes", "miércoles", "jueves", "viernes", "sábado", "domingo"};

// The width of 2 is a minimum, so 123 stays "123".
QString DosDigitos(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// A day or month token: the number (one letter), two digits (two), or the
// name nombres[indice], its first three letters (three) or whole (more).
QString NumeroONombre(int numero, int largo, const char* const nombres[], int indice) {
    if (largo == 1) return QString::number(numero);
    if (largo == 2) return DosDigitos(numero);
    const QString nombre = QString::fromUtf8(nombres[indice]);
    // Three letters cut the name, so "miércoles" gives "mié".
    return largo == 3 ? nombre.left(3) : nombre;
}

// letra is the lowercased letter of a run and largo its length. A null letra marks a literal held
// in literal.
struct Token {
    QChar letra;  // 0 for a literal
    int largo = 0;
    QString literal;
};

// Runs of one letter are grouped without regard to case, so "dd/MM/yyyy" gives d×2, "/", m×2, "/"
// and y×4. A backslash escapes the next character. A quoted text is taken literally, and an
// unclosed quote runs to the end of the pattern.
QList<Token> Tokens(const QString& patron) {
    QList<Token> r;
    const int n = int(patron.size());
    for (int i = 0; i < n;) {
        const QChar c = patron[i].toLower();
        if (c == QLatin1Char('d') || c == QLatin1Char('m') || c == QLatin1Char('y') || c == QLatin1Char('h') ||
            c == QLatin1Char('n') || c == QLatin1Char('s')) {
            int j = i;
            while (j < n && patron[j].toLower() == c) ++j;
            r.append(Token{c, j - i, QString()});
            i = j;
        } else if (c == QLatin1Char('\\') && i + 1 < n) {
            r.append(Token{QChar(), 0, QString(patron[i + 1])});
            i += 2;
        } else if (c == QLatin1Char('"')) {
            const int j = int(patron.indexOf(QLatin1Char('"'), i + 1));
            const int finLit = j < 0 ? n : j;
            r.append(Token{QChar(), 0, patron.mid(i + 1, finLit - i - 1)});
            i = finLit + 1;
        } else {
            QString lit;
            // The separators are substituted here, when tokens are built, so escaped or quoted '/'
            // and ':' stay as written.
            if (c == QLatin1Char('/'))
                lit = Regional().SeparadorFecha;
            else if (c == QLatin1Char(':'))
                lit = Regional().SeparadorHora;
            else
                lit = patron[i];
            r.append(Token{QChar(), 0, lit});
            ++i;
        }
    }
    return r;
}

}  // namespace

QString FormatearFecha(const QDateTime& fecha, const QString& patron) {
    // An invalid date-time gives empty text.
    if (!fecha.isValid()) return QString();
    const QDate d = fecha.date();
    const QTime t = fecha.time();
    const QList<Token> tokens = Tokens(patron);
    QString r;
    QChar anterior;  // letter of the previous date/time token
    for (int k = 0; k < tokens.size(); ++k) {
        const Token& tk = tokens[k];
        if (tk.letra.isNull()) {
            r += tk.literal;
            continue;
        }
        const char l = char(tk.letra.unicode());
        switch (l) {
            case 'd': r += NumeroONombre(d.day(), tk.largo, kDias, d.dayOfWeek() - 1); break;
            case 'm': {
                // An m or mm run means minutes when the previous letter token was h, or when the
                // next letter token, skipping literals, is s. That covers "hh:mm" and "mm:ss". A
                // run of three or more letters is always the month.
                bool minutos = false;
                if (tk.largo <= 2) {
                    if (anterior == QLatin1Char('h')) minutos = true;
                    // Only the first letter token after this one is looked at; literals are
                    // skipped.
                    for (int j = k + 1; j < tokens.size() && !minutos; ++j) {
                        if (tokens[j].letra.isNull()) continue;
                        minutos = tokens[j].letra == QLatin1Char('s');
                        break;
                    }
                }
                if (minutos)
                    r += tk.largo == 1 ? QString::number(t.minute()) : DosDigitos(t.minute());
                else
                    r += NumeroONombre(d.month(), tk.largo, kMeses, d.month() - 1);
                break;
            }
            case 'y':
                // Runs of one or two letters give the last two digits of the year; longer runs
                // give at least four digits.
                if (tk.largo <= 2)
                    r += DosDigitos(d.year() % 100);
                else
                    r += QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
                break;
            case 'h': r += tk.largo == 1 ? QString::number(t.hour()) : DosDigitos(t.hour()); break;
            case 'n': r += tk.largo == 1 ? QString::number(t.minute()) : DosDigitos(t.minute()); break;
            case 's': r += tk.largo == 1 ? QString::number(t.second()) : DosDigitos(t.second()); break;
        }
        // Only letter tokens update anterior, because literals continue before reaching this line.
        anterior = tk.letra;
    }
    return r;
}

QString FormatearFecha(const QDate& fecha, const QString& patron) {
    // The date is formatted at midnight.
    return FormatearFecha(QDateTime(fecha, QTime(0, 0)), patron);
}

QString TextoFechaCorta(const QDate& fecha) { return FormatearFecha(fecha, Regional().FechaCorta); }

QString TextoFechaGeneral(const QDateTime& fecha) {
    if (!fecha.isValid()) return QString();
    QString r = TextoFechaCorta(fecha.date());
    const QTime t = fecha.time();
    // A time of exactly midnight adds nothing, and milliseconds are ignored. ':' is written as
    // SeparadorHora.
    if (t.isValid() && (t.hour() || t.minute() || t.second()))
        r += QLatin1Char(' ') + FormatearFecha(fecha, QStringLiteral("hh:mm:ss"));
    return r;
}

namespace {
// Two-digit years pivot at 30, so "29" gives 2029 and "30" gives 1930. Longer years are taken as
// written.
int AnioCompleto(const QString& y) {
    const int n = y.toInt();
    if (y.size() <= 2) return n < 30 ? 2000 + n : 1900 + n;
    return n;
}

// An empty hour means midnight, and seconds default to 0. An impossible date or time (31/04,
// 25:00) gives an invalid result and sets *ok to false.
QDateTime Componer(int anio, int mes, int dia, const QString& h, const QString& mi, const QString& s, bool* ok) {
    const QDate d(anio, mes, dia);
    QTime t(0, 0);
    if (!h.isEmpty()) t = QTime(h.toInt(), mi.toInt(), s.isEmpty() ? 0 : s.toInt());
    const bool bien = d.isValid() && t.isValid();
    if (ok) *ok = bien;
    return bien ? QDateTime(d, t) : QDateTime();
}
}  // namespace

QDateTime LeerFecha(const QString& texto, bool* ok) {
    // ok is cleared first so that every early return reports failure.
    if (ok) *ok = false;
    QString t = texto.trimmed();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('\'')) && t.endsWith(QLatin1Char('\'')))
        t = t.mid(1, t.size() - 2).trimmed();
    if (t.isEmpty()) return QDateTime();
    static const QRegularExpression diaPrimero(QStringLiteral(
        "^(\\d{1,2})[/.-](\\d{1,2})(?:[/.-](\\d{4}|\\d{2}))?(?:\\s+(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?$"));
    static const QRegularExpression iso(
        QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T](\\d{1,2}):(\\d{2})(?::(\\d{2})(?:\\.\\d+)?)?)?$"));
    static const QRegularExpression compacta(
        QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    // Separators of the settings, when they are others than the usual ones.
    QString u = t;
    // A separator other than '/', '-' or '.' is turned into '/' in a copy, so only the day-first
    // pattern sees it. The ISO and compact patterns use the original text.
    if (Regional().SeparadorFecha != QLatin1Char('/') && Regional().SeparadorFecha != QLatin1Char('-') &&
        Regional().SeparadorFecha != QLatin1Char('.'))
        u.replace(Regional().SeparadorFecha, QLatin1Char('/'));
    QRegularExpressionMatch m = diaPrimero.match(u);
    if (m.hasMatch()) {
        // A missing year means the current year. Captures 2 and 1 are passed as month and day.
        const int anio = m.captured(3).isEmpty() ? QDate::currentDate().year() : AnioCompleto(m.captured(3));
        return Componer(anio, m.captured(2).toInt(), m.captured(1).toInt(), m.captured(4), m.captured(5), m.captured(6),
                        ok);
    }
    // The ISO form may carry fractional seconds, which are ignored.
    m = iso.match(t);
    if (!m.hasMatch()) m = compacta.match(t);
    if (m.hasMatch())
        return Componer(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4),
                        m.captured(5), m.captured(6), ok);
    return QDateTime();
}

bool EsFecha(const QString& texto) {
    bool ok = false;
    LeerFecha(texto, &ok);
    return ok;
}

QDateTime ValorFecha(const QVariant& valor, bool* ok) {
    if (ok) *ok = false;
    // Null or invalid gives an invalid date-time, with *ok false.
    if (!valor.isValid() || valor.isNull()) return QDateTime();
    switch (valor.typeId()) {
        case QMetaType::QDate: {
            const QDate d = valor.toDate();
            if (ok) *ok = d.isValid();
            return QDateTime(d, QTime(0, 0));
        }
        case QMetaType::QDateTime: {
            const QDateTime d = valor.toDateTime();
            if (ok) *ok = d.isValid();
            return d;
        }
        // Every other type, numbers included, is read from its text.
        default: return LeerFecha(valor.toString(), ok);
    }
}

long long DiasEntre(const QDate& desde, const QDate& hasta) { return desde.daysTo(hasta); }

// Only the calendar dates are compared, so 23:59 to 00:01 of the next day is 1 day.
long long DiasEntre(const QDateTime& desde, const QDateTime& hasta) { return desde.date().daysTo(hasta.date()); }

// ---- Values to text --------------------------------------------------------

QString TextoValor(const QVariant& valor) {
    if (!valor.isValid() || valor.isNull()) return QString();
    // Moneda is recognised by its meta type before the switch, which covers built-in type ids
    // only.
    if (valor.metaType() == QMetaType::fromType<Moneda>()) return valor.value<Moneda>().Texto();
    switch (valor.typeId()) {
        case QMetaType::Bool: return valor.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case QMetaType::Double:
        case QMetaType::Float: {
            const double d = valor.toDouble();
            // Fifteen significant digits are used for a double and seven for a float, and the '.'
            // is swapped for the regional mark (1234.5 gives "1234,5"). The 'g' format can still
            // give exponent form for very large or very small values.
            QString s = QString::number(d, 'g', valor.typeId() == QMetaType::Float ? 7 : 15);
            s.replace(QLatin1Char('.'), Regional().SeparadorDecimal);
            return s;
        }
        case QMetaType::QDate: return TextoFechaCorta(valor.toDate());
        case QMetaType::QDateTime: return TextoFechaGeneral(valor.toDateTime());
        case QMetaType::QTime:
            // Only time letters appear in the pattern, so the fixed date never shows.
            return FormatearFecha(QDateTime(QDate(1899, 12, 30), valor.toTime()), QStringLiteral("hh:mm:ss"));
        case QMetaType::QByteArray: return DecodificarWindows1252(valor.toByteArray());
        default: return valor.toString();
    }
}

QString TextoImporte(const QVariant& valor) {
    if (!valor.isValid() || valor.isNull() ||
        (valor.typeId() != QMetaType::Double && valor.typeId() != QMetaType::Float))
        return TextoValor(valor);
    const double d = valor.toDouble();
    // NaN and infinities fall back to TextoValor.
    if (!std::isfinite(d)) return TextoValor(valor);
    // Within the range of Moneda (9.2e14), with room for its rounding.
    if (std::fabs(d) < 9e14) return Moneda::DesdeDouble(d).Texto();
    // Fixed notation with no decimals, so 1e20 gives the full digit string.
    return QString::number(d, 'f', 0);
}

}  // namespace lumbra
