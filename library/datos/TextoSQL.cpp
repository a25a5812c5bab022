#include "library/datos/TextoSQL.h"

#include <cmath>

namespace lumbra {

QString Apostrofes(const QString& texto) {
    QString r = texto;
    r.replace(QLatin1Char('\''), QLatin1String("''"));
    return r;
}

QString LiteralSQL(const QString& texto) { return QLatin1Char('\'') + Apostrofes(texto) + QLatin1Char('\''); }

QString NumeroSQL(double valor) {
    if (!std::isfinite(valor)) return QStringLiteral("0");
    QString s = QString::number(valor, 'f', 15);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0'))) s.chop(1);
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    }
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return s;
}

}  // namespace lumbra
