/*
 * Implements the shared field helpers: a field read as a number, numbers padded with zeros, and
 * the truth value of a field.
 */
#include "accounting/numeracion/Apoyo.h"

#include "library/base/ConversionVB.h"
#include "library/base/Regional.h"

#include <cmath>

namespace lumbra::numeracion {

double ValCampo(Recordset& rs, const QString& campo) { return Val(TextoCampo(rs, campo)); }

QString ConCeros(double valor, int digitos) {
    // The pattern has one zero per digit and the value passes through Moneda first, so
    // ConCeros(12, 4) formats with "0000" and gives "0012".
    return FormatearNumero(Moneda::DesdeDouble(valor), QString(digitos, QLatin1Char('0')));
}

bool Verdadero(const QVariant& valor) {
    if (!valor.isValid() || valor.isNull()) return false;
    switch (valor.metaType().id()) {
        case QMetaType::Bool: return valor.toBool();
        case QMetaType::QString: {
            const QString t = valor.toString().trimmed();
            if (t.isEmpty()) return false;
            if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
            if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
            // A text that is not blank, "True", "False" or a number reports a type error under the
            // name CBool before any numeric test.
            if (!EsNumerico(t)) ErrorTipos(QStringLiteral("CBool"));
            return ValorMoneda(t) != Moneda(0);
        }
        default: return ValorMoneda(valor) != Moneda(0);
    }
}

}  // namespace lumbra::numeracion
