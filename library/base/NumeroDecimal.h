// Internal: exact decimal numbers as digit strings, the common ground of the
// amount type, the number reader and the number formatter. Not for callers
// outside library/base.
#pragma once

#include <cstdint>
#include <string>

namespace lumbra::detalle {

// value = (negativo ? -1 : 1) * digitos * 10^exponente; digitos holds only
// '0'..'9' (may be empty, meaning 0).
struct Decimal {
    bool negativo = false;
    std::string digitos;
    int exponente = 0;
};

enum class Redondeo { MitadPar, MitadLejosDeCero };

// The shortest decimal text that reads back as d (finite d only).
Decimal DesdeDouble(double d);
Decimal DesdeEntero(std::int64_t n, int exponente);

// The value times 10^decimales rounded to an integer, as a digit string
// without leading zeros ("0" for zero); negativo is carried over (false for a
// result of zero).
Decimal Escalar(const Decimal& d, int decimales, Redondeo modo);

// The digit string of Escalar(...) as an integer; false on overflow.
bool AEntero(const Decimal& escalado, std::int64_t& n);

}  // namespace lumbra::detalle
