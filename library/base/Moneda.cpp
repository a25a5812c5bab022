#include "library/base/Moneda.h"

#include "library/base/NumeroDecimal.h"
#include "library/base/Regional.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace lumbra {

using detalle::Decimal;
using detalle::Redondeo;

namespace {

// An amount beyond the range: the runtime's overflow.
[[noreturn]] void LanzarDesbordamiento() { throw std::overflow_error("Desbordamiento"); }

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
        LanzarDesbordamiento();
    return std::int64_t(q);
}

std::int64_t Potencia10(int n) {
    std::int64_t p = 1;
    while (n-- > 0) p *= 10;
    return p;
}
}  // namespace

Moneda Moneda::DesdeDouble(double d) {
    if (!std::isfinite(d)) LanzarDesbordamiento();
    // Most amounts are a whole number of ten-thousandths held as their
    // nearest double: that number is the answer, with no decimal text. Below
    // 2^38 a double's neighbours lie closer than a ten-thousandth, so no other
    // amount of four decimals (the shortest text's included) reads as it.
    if (std::fabs(d) < 274877906944.0) {
        const long long n = std::llround(d * double(Escala));
        if (double(n) / double(Escala) == d) return DesdeDiezmilesimos(n);
    }
    const Decimal escalado = detalle::Escalar(detalle::DesdeDouble(d), 4, Redondeo::MitadPar);
    std::int64_t n = 0;
    if (!detalle::AEntero(escalado, n)) LanzarDesbordamiento();
    return DesdeDiezmilesimos(n);
}

void Moneda::Desbordamiento() { LanzarDesbordamiento(); }

Moneda Moneda::DesdeTexto(const QString& texto) { return ValorMoneda(texto); }

Moneda Moneda::Redondear(int decimales) const {
    if (decimales >= 4) return *this;
    if (decimales < 0) decimales = 0;
    const std::int64_t paso = Potencia10(4 - decimales);
    // The largest amounts round past the range (…477,5807 to …478): an
    // overflow, as any other amount that does not fit.
    const __int128 r = __int128(DividirMitadPar(v_, paso)) * paso;
    if (r > std::numeric_limits<std::int64_t>::max() || r < std::numeric_limits<std::int64_t>::min())
        LanzarDesbordamiento();
    return DesdeDiezmilesimos(std::int64_t(r));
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
// The sign and the whole part written backwards from `fin`; returns the
// first character written. The fills write an amount for most cells of a
// hundred thousand rows: one text is made, in one allocation.
char16_t* EnteroHaciaAtras(std::uint64_t entero, bool negativo, char16_t* fin) {
    char16_t* p = fin;
    do {
        *--p = char16_t(u'0' + entero % 10);
        entero /= 10;
    } while (entero != 0);
    if (negativo) *--p = u'-';
    return p;
}

// `decimales` digits of the ten-thousandths `frac` (0..9999), from the first.
void Decimales(std::uint64_t frac, int decimales, char16_t* destino) {
    const char16_t cifras[4] = {char16_t(u'0' + frac / 1000), char16_t(u'0' + frac / 100 % 10),
                                char16_t(u'0' + frac / 10 % 10), char16_t(u'0' + frac % 10)};
    for (int i = 0; i < decimales; ++i) destino[i] = i < 4 ? cifras[i] : u'0';
}

QString TextoCon(std::int64_t v, QChar separador) {
    const bool negativo = v < 0;
    const std::uint64_t m = negativo ? std::uint64_t(0) - std::uint64_t(v) : std::uint64_t(v);
    const std::uint64_t frac = m % 10000;
    int decimales = 4;
    if (frac == 0)
        decimales = 0;
    else
        for (std::uint64_t f = frac; f % 10 == 0; f /= 10) --decimales;
    char16_t buf[32];
    char16_t* fin = buf + 21;
    char16_t* ini = EnteroHaciaAtras(m / 10000, negativo, fin);
    if (decimales > 0) {
        *fin++ = separador.unicode();
        Decimales(frac, decimales, fin);
        fin += decimales;
    }
    return QString(reinterpret_cast<const QChar*>(ini), fin - ini);
}
}  // namespace

QString Moneda::Texto() const { return TextoCon(v_, Regional().SeparadorDecimal); }
QString Moneda::TextoSQL() const { return TextoCon(v_, QLatin1Char('.')); }

QString Moneda::TextoDecimales(int decimales) const {
    if (decimales < 0) decimales = 0;
    const bool negativo = v_ < 0;
    std::uint64_t m = negativo ? std::uint64_t(0) - std::uint64_t(v_) : std::uint64_t(v_);
    if (decimales < 4) {
        // a half goes away from zero
        const std::uint64_t paso = std::uint64_t(Potencia10(4 - decimales));
        m = (m + paso / 2) / paso * paso;
    }
    // a value that rounds to zero has no sign
    char16_t corto[48];
    std::vector<char16_t> largo;
    char16_t* buf = corto;
    if (decimales > 24) {
        largo.resize(std::size_t(22 + decimales));
        buf = largo.data();
    }
    char16_t* fin = buf + 21;
    char16_t* ini = EnteroHaciaAtras(m / 10000, negativo && m != 0, fin);
    if (decimales > 0) {
        *fin++ = Regional().SeparadorDecimal.unicode();
        Decimales(m % 10000, decimales, fin);
        fin += decimales;
    }
    return QString(reinterpret_cast<const QChar*>(ini), fin - ini);
}

}  // namespace lumbra
