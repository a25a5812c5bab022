#include "library/base/Moneda.h"

#include "library/base/NumeroDecimal.h"
#include "library/base/Regional.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace lumbra {

using detalle::Decimal;
using detalle::Redondeo;

namespace {
// Rounds a / b (b > 0 after sign handling) to the nearest integer, a half to
// the even integer.
std::int64_t DividirMitadPar(__int128 a, __int128 b) {
    if (b < 0) {
        a = -a;
        b = -b;
    }
    __int128 q = a / b;
    __int128 r = a % b;
    // make r >= 0 with floor division
    if (r < 0) {
        q -= 1;
        r += b;
    }
    const __int128 doble = 2 * r;
    if (doble > b || (doble == b && (q % 2 != 0))) q += 1;
    if (q > std::numeric_limits<std::int64_t>::max() || q < std::numeric_limits<std::int64_t>::min())
        throw std::overflow_error("Desbordamiento");
    return std::int64_t(q);
}

std::int64_t Potencia10(int n) {
    std::int64_t p = 1;
    while (n-- > 0) p *= 10;
    return p;
}
}  // namespace

Moneda Moneda::DesdeDouble(double d) {
    if (!std::isfinite(d)) throw std::overflow_error("Desbordamiento");
    const Decimal escalado = detalle::Escalar(detalle::DesdeDouble(d), 4, Redondeo::MitadPar);
    std::int64_t n = 0;
    if (!detalle::AEntero(escalado, n)) throw std::overflow_error("Desbordamiento");
    return DesdeDiezmilesimos(n);
}

Moneda Moneda::DesdeTexto(const QString& texto) { return ValorMoneda(texto); }

Moneda Moneda::Redondear(int decimales) const {
    if (decimales >= 4) return *this;
    if (decimales < 0) decimales = 0;
    const std::int64_t paso = Potencia10(4 - decimales);
    return DesdeDiezmilesimos(DividirMitadPar(v_, paso) * paso);
}

std::int64_t Moneda::Entero() const { return DividirMitadPar(v_, Escala); }

Moneda& Moneda::operator*=(Moneda o) {
    v_ = DividirMitadPar(__int128(v_) * o.v_, Escala);
    return *this;
}

Moneda& Moneda::operator/=(Moneda o) {
    if (o.v_ == 0) throw std::domain_error("División por cero");
    v_ = DividirMitadPar(__int128(v_) * Escala, o.v_);
    return *this;
}

namespace {
QString TextoCon(std::int64_t v, QChar separador) {
    const bool negativo = v < 0;
    const std::uint64_t m = negativo ? std::uint64_t(0) - std::uint64_t(v) : std::uint64_t(v);
    QString entero = QString::number(m / 10000);
    std::uint64_t frac = m % 10000;
    QString texto = entero;
    if (frac != 0) {
        QString f = QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0'))) f.chop(1);
        texto += separador + f;
    }
    return negativo ? QLatin1Char('-') + texto : texto;
}
}  // namespace

QString Moneda::Texto() const { return TextoCon(v_, Regional().SeparadorDecimal); }
QString Moneda::TextoSQL() const { return TextoCon(v_, QLatin1Char('.')); }

}  // namespace lumbra
