/*
 * Converts doubles exactly through decimal digit strings, a value being the digits times ten to
 * the exponente, negated when negativo. DesdeDouble takes the digits from the shortest round-trip
 * text. Escalar moves them to a fixed number of decimals and rounds the dropped part. AEntero
 * reads that result into an int64 when it fits.
 */
#include "library/base/NumeroDecimal.h"

#include <charconv>
#include <cstdlib>
#include <limits>

namespace lumbra::detalle {

Decimal DesdeDouble(double d) {
    Decimal r;
    char buf[64];
    // Shortest round-trip text in scientific form: "-1.2345e+02".
    auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
    // Traced for -123.45: "-1.2345e+02" gives the digits "12345" with four mantissa decimals and
    // exponent 2, so exponente is -2.
    std::string s(buf, res.ptr);
    std::size_t i = 0;
    if (i < s.size() && s[i] == '-') {
        r.negativo = true;
        ++i;
    }
    int decimalesMantisa = 0;
    bool trasPunto = false;
    for (; i < s.size() && s[i] != 'e' && s[i] != 'E'; ++i) {
        if (s[i] == '.') {
            trasPunto = true;
            continue;
        }
        r.digitos.push_back(s[i]);
        if (trasPunto) ++decimalesMantisa;
    }
    int exp = 0;
    // atoi reads the sign that follows the 'e' as well.
    if (i < s.size()) exp = std::atoi(s.c_str() + i + 1);
    r.exponente = exp - decimalesMantisa;
    return r;
}

Decimal DesdeEntero(std::int64_t n, int exponente) {
    Decimal r;
    r.negativo = n < 0;
    // magnitude without overflow for INT64_MIN
    std::uint64_t m = n < 0 ? std::uint64_t(0) - std::uint64_t(n) : std::uint64_t(n);
    r.digitos = std::to_string(m);
    r.exponente = exponente;
    return r;
}

namespace {
std::string SinCerosIzquierda(const std::string& s) {
    // An all-zero or empty string becomes "0", so later code can always read back().
    std::size_t p = s.find_first_not_of('0');
    return p == std::string::npos ? std::string("0") : s.substr(p);
}

// Adds one to a digit string.
std::string MasUno(std::string s) {
    int i = int(s.size()) - 1;
    while (i >= 0) {
        if (s[i] == '9') {
            s[i] = '0';
            --i;
        } else {
            ++s[i];
            return s;
        }
    }
    // A carry past the first digit lengthens the string: "999" becomes "1000".
    return "1" + s;
}
}  // namespace

Decimal Escalar(const Decimal& d, int decimales, Redondeo modo) {
    Decimal r;
    r.exponente = 0;
    // Traced for 12345e-2 at 4 decimals: the shift is 2, giving "1234500" ten-thousandths. At 1
    // decimal it is -1, so entero is "1234" and resto is "5".
    const int desplazamiento = d.exponente + decimales;
    if (desplazamiento >= 0) {
        r.digitos = SinCerosIzquierda(d.digitos + std::string(std::size_t(desplazamiento), '0'));
    } else {
        const std::size_t quitar = std::size_t(-desplazamiento);
        std::string entero, resto;
        if (quitar >= d.digitos.size()) {
            entero = "0";
            // When every digit is dropped, resto is padded with leading zeros, so resto[0] is
            // still the first dropped decimal: "5" at exponent -6 with 4 decimals gives resto
            // "05", which does not round up.
            resto = std::string(quitar - d.digitos.size(), '0') + d.digitos;
        } else {
            entero = d.digitos.substr(0, d.digitos.size() - quitar);
            resto = d.digitos.substr(d.digitos.size() - quitar);
        }
        entero = SinCerosIzquierda(entero);
        bool subir = false;
        if (!resto.empty()) {
            const char primero = resto[0];
            // A single-character resto counts as an exact half.
            const bool restoCero = resto.find_first_not_of('0', 1) == std::string::npos;
            if (primero > '5')
                subir = true;
            else if (primero == '5') {
                if (!restoCero)
                    subir = true;
                else if (modo == Redondeo::MitadLejosDeCero)
                    subir = true;
                else
                    subir = ((entero.back() - '0') % 2) == 1;  // half: to the even digit
            }
        }
        // Rounding works on the magnitude, so negative amounts round as their mirror image.
        r.digitos = subir ? MasUno(entero) : entero;
    }
    // A result of zero never carries a sign.
    r.negativo = d.negativo && r.digitos != "0";
    return r;
}

bool AEntero(const Decimal& escalado, std::int64_t& n) {
    const std::string& s = escalado.digitos;
    // Without leading zeros, 20 or more digits are at least 10^19, beyond any int64.
    if (s.size() > 19) return false;
    unsigned long long m = 0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), m);
    if (res.ec != std::errc()) return false;
    if (escalado.negativo) {
        if (m > std::uint64_t(std::numeric_limits<std::int64_t>::max()) + 1) return false;
        // A magnitude of 2^63 is allowed only for negatives and mapped straight to INT64_MIN,
        // since negating it as an int64 would overflow.
        n = m == std::uint64_t(std::numeric_limits<std::int64_t>::max()) + 1 ? std::numeric_limits<std::int64_t>::min()
                                                                             : -std::int64_t(m);
    } else {
        if (m > std::uint64_t(std::numeric_limits<std::int64_t>::max())) return false;
        n = std::int64_t(m);
    }
    return true;
}

}  // namespace lumbra::detalle
