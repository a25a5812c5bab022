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

}  // namespace lumbra
