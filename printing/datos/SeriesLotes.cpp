#include "printing/datos/SeriesLotes.h"

#include "library/base/clsUtilidades.h"

#include <QStringList>

namespace lumbra::lotes {

namespace {
QStringList Items(const QString& texto) {
    QString t = texto;
    if (t.startsWith(QLatin1Char('|'))) t.remove(0, 1);
    return t.split(QLatin1Char('|'));
}
}  // namespace

QString Cuenta_Series_Lotes(QString& numeros, const QString& cantidades) {
    numeros.remove(QChar(0xFF));
    if (numeros.isEmpty()) return QString();
    const QStringList lotes = Items(numeros);
    // An empty list of quantities beside batches: as many empty items, so
    // that nothing is selected.
    const QStringList cant = cantidades.isEmpty() ? QStringList(lotes.size(), QString()) : Items(cantidades);
    QString r;
    for (qsizetype i = 0; i < lotes.size() && i < cant.size(); ++i) {
        if (Utilidades().ValorMoneda(cant.at(i)) > Moneda(0)) r += lotes.at(i) + QLatin1Char(' ');
    }
    return r;
}

}  // namespace lumbra::lotes
