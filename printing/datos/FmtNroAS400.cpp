#include "printing/datos/FmtNroAS400.h"

#include "frame/Utilidades.h"
#include "library/base/ConversionVB.h"
#include "library/base/ErroresRuntime.h"
#include "library/base/Regional.h"
#include "library/datos/clsDatos.h"

#include <cmath>

namespace lumbra {

namespace {

// The integer text: the number read Val-like (so "." is the decimal point
// whatever the workstation uses) and written with a pattern of `enteros`
// zeros, which pads and never shortens; half away from zero for a number
// that still carries a fraction.
QString ParteEntera(const QString& texto, int enteros) {
    const double v = Val(texto);
    const double r = v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
    // -0 is written without its sign.
    const bool negativo = r < 0;
    QString digitos = QString::number(std::fabs(r), 'f', 0);
    if (digitos.size() < enteros) digitos = QString(enteros - digitos.size(), QLatin1Char('0')) + digitos;
    if (enteros == 0 && digitos == QLatin1String("0")) digitos = QStringLiteral("0");
    return negativo ? QLatin1Char('-') + digitos : digitos;
}

}  // namespace

QString FormatearNumeroAS400(const QString& valor, qint16 enteros, qint16 decimales) {
    if (enteros < 0 || decimales < 0)
        LanzarErrorRuntime(ErrArgumentoInvalido, QString(), QStringLiteral("FormatearNumeroAS400"));
    const QString separador = SeparadorDecimal() == QLatin1String(",") ? QStringLiteral(",") : QStringLiteral(".");
    const qsizetype p = valor.indexOf(separador);
    QString entera, decimal;
    if (p >= 0) {
        entera = ParteEntera(valor.left(p), enteros);
        decimal = valor.mid(p + 1);
        const qsizetype largo = Recortar(decimal).size();
        if (largo < decimales)
            decimal += QString(decimales - largo, QLatin1Char('0'));
        else
            decimal = decimal.left(decimales);
    } else {
        entera = ParteEntera(valor, enteros);
        decimal = decimales == 0 ? QString() : QString(decimales, QLatin1Char('0'));
    }
    return entera + Recortar(decimal);
}

}  // namespace lumbra
