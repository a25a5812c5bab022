#include "lookups/Letras.h"

#include "library/base/Regional.h"

#include <QMutex>

#include <cmath>
#include <stdexcept>

namespace lumbra {

namespace {

TablasLetras& Tablas() {
    static TablasLetras t;
    return t;
}

// Scale words of the groups of six digits: 10^6, 10^12, 10^18...
struct Escala {
    const char* singular;
    const char* plural;
};
constexpr Escala Escalas[] = {
    {"mill\u00f3n", "millones"},         {"bill\u00f3n", "billones"},         {"trill\u00f3n", "trillones"},
    {"cuatrill\u00f3n", "cuatrillones"}, {"quintill\u00f3n", "quintillones"}, {"sextill\u00f3n", "sextillones"},
    {"septill\u00f3n", "septillones"},   {"octill\u00f3n", "octillones"},     {"nonill\u00f3n", "nonillones"},
    {"decill\u00f3n", "decillones"},
};

bool SoloDigitos(const QString& s) {
    for (const QChar c : s)
        if (!c.isDigit()) return false;
    return true;
}

// The digits of the whole part of a number written in the regional form
// (no leading zeros; "" for zero) and its sign; a text that is not a number
// gives "".
QString DigitosEnteros(const QString& numero, bool& negativo) {
    negativo = false;
    QString t = numero.trimmed();
    t.remove(QLatin1Char(' '));
    if (t.isEmpty() || !EsNumerico(t)) return QString();
    if (t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')'))) {
        negativo = true;
        t = t.mid(1, t.size() - 2);
    }
    if (t.startsWith(QLatin1Char('-'))) {
        negativo = !negativo;
        t.remove(0, 1);
    } else if (t.startsWith(QLatin1Char('+'))) {
        t.remove(0, 1);
    } else if (t.endsWith(QLatin1Char('-'))) {
        negativo = !negativo;
        t.chop(1);
    }
    if (t.contains(QLatin1Char('E'), Qt::CaseInsensitive) || t.contains(QLatin1Char('D'), Qt::CaseInsensitive)) {
        // An exponent: small enough for a real number.
        const double d = std::floor(std::fabs(Val(t.replace(Regional().SeparadorDecimal, QLatin1Char('.')))));
        QString s = QString::number(d, 'f', 0);
        while (s.startsWith(QLatin1Char('0'))) s.remove(0, 1);
        return s;
    }
    const QChar dec = Regional().SeparadorDecimal;
    const QChar mil = Regional().SeparadorMiles;
    int marca = t.indexOf(dec);
    if (marca < 0 && dec != QLatin1Char('.') && t.count(QLatin1Char('.')) == 1) {
        // A single "." not followed by a group of three digits is the
        // decimal point ("12.5"), as amounts are read everywhere.
        const int p = t.indexOf(QLatin1Char('.'));
        int n = 0;
        while (p + 1 + n < t.size() && t.at(p + 1 + n).isDigit()) ++n;
        if (n != 3 || p + 1 + n < t.size()) marca = p;
    }
    QString entero = marca < 0 ? t : t.left(marca);
    const QString fraccion = marca < 0 ? QString() : t.mid(marca + 1);
    entero.remove(mil);
    if (mil != QLatin1Char('.') && dec != QLatin1Char('.')) entero.remove(QLatin1Char('.'));
    if (!SoloDigitos(entero) || !SoloDigitos(fraccion)) return QString();
    while (entero.startsWith(QLatin1Char('0'))) entero.remove(0, 1);
    return entero;
}

}  // namespace

void CargaTablasLetras() {
    static QMutex m;
    QMutexLocker l(&m);
    TablasLetras& t = Tablas();
    t.Unidades = {"", "un", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve"};
    t.Decenas = {"", "diez", "veinte", "treinta", "cuarenta", "cincuenta", "sesenta", "setenta", "ochenta", "noventa"};
    t.Centenas = {"",           "ciento",      "doscientos",  "trescientos", "cuatrocientos",
                  "quinientos", "seiscientos", "setecientos", "ochocientos", "novecientos",
                  "cien"};
    t.DecenasCompuestas = {"",           "dieci",      "veinti",     "treinta y ", "cuarenta y ", "cincuenta y ",
                           "sesenta y ", "setenta y ", "ochenta y ", "noventa y "};
    t.Especiales = {"",  "1", "2",  "3",    "4",    "5",     "6",       "7",
                    "8", "9", "10", "once", "doce", "trece", "catorce", "quince"};
}

const TablasLetras& TablasDeLetras() { return Tablas(); }

QString NumeroEnLetras(const QString& numero) {
    CargaTablasLetras();
    const TablasLetras& tb = Tablas();
    bool negativo = false;
    QString digitos = DigitosEnteros(numero, negativo);
    if (digitos.isEmpty()) return QStringLiteral("cero");  // below 1, or not a number

    // Groups of three digits from the right: 1 units, 2 thousands, 3
    // millions, 4 thousands of millions, 5 billions...
    const int n = int((digitos.size() + 2) / 3);
    digitos = digitos.rightJustified(n * 3, QLatin1Char('0'));
    auto grupo = [&](int k) -> QString {
        if (k < 1 || k > n) return QStringLiteral("000");
        return digitos.mid((n - k) * 3, 3);
    };

    QString texto;
    for (int k = 1; k <= n; ++k) {
        const QString g = grupo(k);
        const int h = g.at(0).digitValue();
        const int d = g.at(1).digitValue();
        const int u = g.at(2).digitValue();
        const int t = d * 10 + u;
        // Group 3, 5, 7... that makes exactly one of its scale: "un millón"
        // already says it.
        const bool yaDicho =
            k >= 3 && (k % 2) == 1 && g == QLatin1String("001") && grupo(k + 1) == QLatin1String("000");
        if (!yaDicho) {
            QString decenas, unidad;
            if (u == 0)
                decenas = tb.Decenas.value(d);
            else if (t >= 11 && t <= 15)
                decenas = tb.Especiales.value(t);
            else {
                decenas = tb.DecenasCompuestas.value(d);
                unidad = tb.Unidades.value(u);
            }
            const QString centenas =
                (h == 1 && g == QLatin1String("100")) ? tb.Centenas.value(10) : tb.Centenas.value(h);
            texto = centenas + QLatin1Char(' ') + decenas + unidad + QLatin1Char(' ') + texto;
        }
        if ((k % 2) == 1 && grupo(k + 1) != QLatin1String("000")) texto = QStringLiteral(" mil ") + texto;
        if ((k % 2) == 0) {
            // The scale word of the two groups above this one.
            const int s = k / 2;
            const long cuantos = (grupo(k + 2) + grupo(k + 1)).toLong();
            if (cuantos >= 1 && s - 1 < int(std::size(Escalas))) {
                const Escala& e = Escalas[s - 1];
                texto = (cuantos >= 2 ? QLatin1Char(' ') + QString::fromUtf8(e.plural) + QLatin1Char(' ')
                                      : QStringLiteral("un ") + QString::fromUtf8(e.singular) + QLatin1Char(' ')) +
                        texto;
            }
        }
    }
    texto = texto.simplified();
    if (negativo) texto = QStringLiteral("menos ") + texto;
    return texto.trimmed();
}

QString ImporteEnLetras(const QString& importe, int ancho, const std::optional<QString>& moneda,
                        const QString& centavos) {
    Q_UNUSED(centavos)
    const QString parteMoneda = moneda ? QLatin1Char(' ') + moneda->trimmed() + QLatin1Char(' ') : QStringLiteral(" ");
    const QChar separador = Regional().SeparadorDecimal == QLatin1Char(',') ? QLatin1Char(',') : QLatin1Char('.');
    QString imp = importe;
    imp.remove(QLatin1Char(' '));
    // A number in exponent form ("5,55111512312578e-17", the general text of
    // a real below 1e-4) is the amount it writes, to the currency's four
    // decimals: cut at its decimal separator it would give the words of its
    // mantissa ("cinco ... con 55/100").
    if (imp.contains(QLatin1Char('e'), Qt::CaseInsensitive) && EsNumerico(imp)) {
        try {
            imp = ValorMoneda(imp).Texto();
        } catch (const std::overflow_error&) {
            // beyond any amount: its text as it is
        }
    }

    auto ajustar = [&](const QString& frase) {
        if (ancho == 0) return frase;
        if (ancho < 0) return QString();
        return frase.leftJustified(ancho, QLatin1Char(' '), true);
    };
    auto sinBlancosFinales = [](QString s) {
        while (s.endsWith(QLatin1Char(' '))) s.chop(1);
        return s;
    };

    const int p = imp.indexOf(separador);
    if (p >= 0) {
        const QString entero = imp.left(p);
        const QString cent = (imp.mid(p + 1) + QStringLiteral("000")).left(2);
        QString frase = NumeroEnLetras(entero) + parteMoneda;
        if (Val(cent) >= 1) frase += QStringLiteral("con ") + cent + QStringLiteral("/100");
        return ajustar(sinBlancosFinales(frase));
    }
    return ajustar(sinBlancosFinales(NumeroEnLetras(imp) + parteMoneda)) + QStringLiteral(" con 00/100");
}

}  // namespace lumbra
