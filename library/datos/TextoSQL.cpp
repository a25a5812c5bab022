#include "library/datos/TextoSQL.h"

#include <QLocale>

#include <cmath>

namespace lumbra {

QString Apostrofes(const QString& texto) {
    QString r = texto;
    r.replace(QLatin1Char('\''), QLatin1String("''"));
    return r;
}

QString LiteralSQL(const QString& texto) { return QLatin1Char('\'') + Apostrofes(texto) + QLatin1Char('\''); }

QString TextoGuardable(const QString& texto) {
    if (!texto.contains(QChar(0))) return texto;
    QString r = texto;
    r.remove(QChar(0));
    return r;
}

QVariant ValorGuardable(const QVariant& valor) {
    if (valor.typeId() != QMetaType::QString) return valor;
    return TextoGuardable(valor.toString());
}

QString CondicionCodigo(const QString& columna, const QString& codigo, int ancho) {
    const QString t = codigo.trimmed();
    const QString ajustado = t.size() >= ancho ? t : QString(ancho - t.size(), QLatin1Char(' ')) + t;
    if (ajustado == t) return columna + QStringLiteral("='") + Apostrofes(t) + QLatin1Char('\'');
    return columna + QStringLiteral(" IN ('") + Apostrofes(ajustado) + QStringLiteral("','") + Apostrofes(t) +
           QStringLiteral("')");
}

QString NumeroSQL(double valor) {
    if (!std::isfinite(valor)) return QStringLiteral("0");
    // Fifteen significant digits, as the old runtime's Str wrote a Double:
    // 123.45 stays "123.45" (its binary value is 123.4500000000000028...), and
    // 0.1 + 0.2 is "0.3". The rounded value is then written in its shortest
    // fixed form, without exponent.
    const double redondeado = QString::number(valor, 'g', 15).toDouble();
    QString s = QString::number(redondeado, 'f', QLocale::FloatingPointShortest);
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return s;
}

}  // namespace lumbra
