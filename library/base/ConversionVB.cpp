#include "library/base/ConversionVB.h"

#include "library/base/Moneda.h"
#include "library/base/Regional.h"

#include <cmath>

namespace lumbra {

namespace {

// Nearest whole number, a half to the even one (the default rounding mode),
// checked against the range before any cast: a cast out of range is undefined.
double EnteroEnRango(double valor, double minimo, double maximo, const QString& origen) {
    const double r = std::nearbyint(valor);
    if (!(r >= minimo && r <= maximo)) ErrorDesbordamiento(origen);
    return r;
}

}  // namespace

void ErrorDesbordamiento(const QString& origen) { LanzarErrorRuntime(ErrDesbordamiento, QString(), origen); }

void ErrorTipos(const QString& origen) { LanzarErrorRuntime(ErrTipos, QString(), origen); }

qint16 CInt(double valor, const QString& origen) {
    return static_cast<qint16>(EnteroEnRango(valor, -32768.0, 32767.0, origen));
}

qint32 CLng(double valor, const QString& origen) {
    return static_cast<qint32>(EnteroEnRango(valor, -2147483648.0, 2147483647.0, origen));
}

bool EsTipoEntero(const QVariant& valor) {
    switch (valor.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort: return true;
        default: return false;
    }
}

bool CBool(const QVariant& valor, const QString& origen) {
    if (!valor.isValid() || valor.isNull()) return false;
    if (EsTipoEntero(valor)) return valor.toLongLong() != 0;
    switch (valor.typeId()) {
        case QMetaType::Bool: return valor.toBool();
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar: return valor.toLongLong() != 0;
        case QMetaType::Double:
        case QMetaType::Float: return valor.toDouble() != 0;
        default: break;
    }
    const QString t = valor.toString().trimmed();
    if (t.isEmpty()) return false;
    if (IgualTexto(t, "true") || IgualTexto(t, "verdadero")) return true;
    if (IgualTexto(t, "false") || IgualTexto(t, "falso")) return false;
    if (EsNumerico(t)) return ValorMoneda(t) != Moneda(0);
    ErrorTipos(origen);
}

namespace {
bool FinDeLinea(char32_t c) {
    return c == U'\r' || c == U'\n' || c == 0x2028 || c == 0x2029 || c == 0x85;  // line, paragraph separators; NEL
}
// What a box shows as nothing: a control character (C0, DEL, C1) or an
// invisible format character (zero-width space, the joiners, a BOM, the soft
// hyphen, direction marks and embeddings, tags...).
bool Invisible(char32_t c) {
    const QChar::Category k = QChar::category(c);
    return k == QChar::Other_Control || k == QChar::Other_Format;
}
// The character at `i` (a surrogate pair as one) and its length in UTF-16
// units, `largo`.
char32_t CaracterEn(const QString& texto, qsizetype i, qsizetype& largo) {
    const QChar c = texto.at(i);
    if (c.isHighSurrogate() && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate()) {
        largo = 2;
        return QChar::surrogateToUcs4(c, texto.at(i + 1));
    }
    largo = 1;
    return c.unicode();
}
}  // namespace

bool EsTextoDeUnaLinea(const QString& texto) {
    qsizetype largo = 1;
    for (qsizetype i = 0; i < texto.size(); i += largo) {
        const char32_t c = CaracterEn(texto, i, largo);
        if (Invisible(c) || FinDeLinea(c)) return false;
    }
    return true;
}

QString TextoDeUnaLinea(const QString& texto) {
    if (EsTextoDeUnaLinea(texto)) return texto;
    qsizetype fin = texto.size();
    while (fin > 0 && FinDeLinea(texto.at(fin - 1).unicode())) --fin;
    QString r;
    r.reserve(fin);
    qsizetype largo = 1;
    for (qsizetype i = 0; i < fin; i += largo) {
        const char32_t c = CaracterEn(texto, i, largo);
        if (c == U'\r' && i + 1 < fin && texto.at(i + 1) == QLatin1Char('\n')) continue;  // CR LF: one
        if (FinDeLinea(c) || c == U'\t')
            r += QLatin1Char(' ');
        else if (!Invisible(c))
            r += QStringView(texto).mid(i, largo);
    }
    return r;
}

}  // namespace lumbra
