#include "printing/impresion/SeriesLotes.h"

#include "frame/RegistraError.h"
#include "library/base/clsUtilidades.h"

namespace lumbra::impresion {

void Cuenta_Series_Y_Lotes(const QString& lista, QStringList& elementos) {
    elementos = QStringList{QString()};
    QString resto = lista.trimmed();
    if (resto.startsWith(QLatin1Char('|'))) resto.remove(0, 1);
    // Positions count from 1; 0 means "no separator".
    qsizetype posicion = resto.indexOf(QLatin1Char('|')) + 1;
    if (posicion != 0) {
        for (;;) {
            elementos.last() = resto.left(posicion - 1).trimmed();
            elementos.append(QString());
            resto = resto.mid(posicion);
            if (resto.trimmed().isEmpty()) break;
            posicion = resto.indexOf(QLatin1Char('|')) + 1;
            if (posicion == 0) posicion = resto.size() + 1;  // the last item, taken whole
        }
    } else if (!resto.isEmpty()) {
        elementos.last() = resto.trimmed();
        elementos.append(QString());
    }
}

QString Cuenta_Series_Lotes(QString& numeros, const QString& cantidades) {
    numeros.remove(QChar(0xFF));
    // No numbers, nothing to print: the closing empty element of an empty
    // list is not a number, whatever quantity stands beside it.
    if (numeros.trimmed().isEmpty()) return QString();
    // A failure (a quantity too large for an amount, such as a long serial
    // number) is put to the operator and logged; retry reads the item again,
    // ignore goes on with the next one, anything else keeps what was
    // selected so far. Nothing is raised to the caller.
    ControlErrores h(QStringLiteral("Cuenta_Series_Lotes"), [](const ErrorLibreria& e, const QString& rutina) {
        return RegistraError(e, EstiloAceptar, rutina);
    });
    QStringList cant, nums;
    QString r;
    if (!h([&] {
            Cuenta_Series_Y_Lotes(cantidades, cant);
            Cuenta_Series_Y_Lotes(numeros, nums);
        }))
        return r;
    for (qsizetype i = 0; i < nums.size(); ++i) {
        if (!h([&] {
                if (i < cant.size() && Utilidades().ValorMoneda(cant.at(i)) > Moneda(0))
                    r += nums.at(i) + QLatin1Char(' ');
            }))
            return r;
    }
    return r;
}

}  // namespace lumbra::impresion
