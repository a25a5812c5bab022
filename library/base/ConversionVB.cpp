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
bool FinDeLinea(QChar c) {
    return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator || c.unicode() == 0x85;  // NEL
}
bool Control(QChar c) { return c.category() == QChar::Other_Control; }
}  // namespace

bool EsTextoDeUnaLinea(const QString& texto) {
    for (QChar c : texto)
        if (Control(c) || FinDeLinea(c)) return false;
    return true;
}

QString TextoDeUnaLinea(const QString& texto) {
    if (EsTextoDeUnaLinea(texto)) return texto;
    qsizetype fin = texto.size();
    while (fin > 0 && FinDeLinea(texto.at(fin - 1))) --fin;
    QString r;
    r.reserve(fin);
    for (qsizetype i = 0; i < fin; ++i) {
        const QChar c = texto.at(i);
        if (c == QLatin1Char('\r') && i + 1 < fin && texto.at(i + 1) == QLatin1Char('\n')) continue;  // CR LF: one
        if (FinDeLinea(c) || c == QLatin1Char('\t'))
            r += QLatin1Char(' ');
        else if (!Control(c))
            r += c;
    }
    return r;
}

}  // namespace lumbra
