// Fixed-point amount with four decimals: a 64-bit count of ten-thousandths.
// Amounts add, subtract and compare exactly; products and quotients are
// rounded back to four decimals with a half going to the even digit, as is
// every conversion from a real number and every rounding to fewer decimals.
#pragma once

#include <QMetaType>
#include <QString>

#include <compare>
#include <cstdint>

namespace lumbra {

class Moneda {
public:
    static constexpr std::int64_t Escala = 10000;

    constexpr Moneda() = default;
    // Whole amounts: Moneda(12) is 12.0000.
    constexpr Moneda(int entero) : v_(std::int64_t(entero) * Escala) {}
    constexpr Moneda(long entero) : v_(std::int64_t(entero) * Escala) {}
    constexpr Moneda(long long entero) : v_(std::int64_t(entero) * Escala) {}
    // A real number rounded to four decimals, half to even (1.00005 -> 1.0000;
    // 1.00015 -> 1.0002, decided on the number's shortest decimal text).
    static Moneda DesdeDouble(double d);
    // The raw count of ten-thousandths.
    static constexpr Moneda DesdeDiezmilesimos(std::int64_t n) {
        Moneda m;
        m.v_ = n;
        return m;
    }
    // Text in the regional settings (decimal separator of Regional(); the
    // thousands separator is skipped). Lenient like the rest of the library:
    // see ValorMoneda in Regional.h. Empty or no number gives 0.
    static Moneda DesdeTexto(const QString& texto);

    constexpr std::int64_t Diezmilesimos() const { return v_; }
    double ToDouble() const { return double(v_) / Escala; }

    // Rounded to n decimals (0..4), a half to the even digit: 2.5 -> 2, 3.5 -> 4
    // with n = 0; 1.125 -> 1.12 and 1.135 -> 1.14 with n = 2.
    Moneda Redondear(int decimales) const;
    // Whole number, a half to the even number (the usual conversion of an
    // amount to an integer).
    std::int64_t Entero() const;
    // Whole part, cut toward zero.
    std::int64_t ParteEntera() const { return v_ / Escala; }

    // Standard text: regional decimal separator, no grouping, no trailing
    // zeros, at most four decimals ("25", "3,75", "-0,5").
    QString Texto() const;
    // Same with "." as decimal mark, for SQL text ("3.75").
    QString TextoSQL() const;
    // Exactly `decimales` decimals after the regional separator (none and no
    // separator for 0), rounded with a half away from zero, no grouping, at
    // least one whole digit: what the format "0.00" gives ("3,75", "-0,50",
    // "12" for 0 decimals).
    QString TextoDecimales(int decimales) const;

    // Sums, differences and the sign change are checked like products: a
    // result beyond the range throws std::overflow_error ("Desbordamiento")
    // and leaves the amount as it was, so that no total ever wraps.
    Moneda operator-() const {
        Moneda r;
        if (__builtin_sub_overflow(std::int64_t(0), v_, &r.v_)) Desbordamiento();
        return r;
    }
    Moneda& operator+=(Moneda o) {
        std::int64_t r = 0;
        if (__builtin_add_overflow(v_, o.v_, &r)) Desbordamiento();
        v_ = r;
        return *this;
    }
    Moneda& operator-=(Moneda o) {
        std::int64_t r = 0;
        if (__builtin_sub_overflow(v_, o.v_, &r)) Desbordamiento();
        v_ = r;
        return *this;
    }
    Moneda& operator*=(Moneda o);
    Moneda& operator/=(Moneda o);  // division by zero throws std::domain_error
    friend Moneda operator+(Moneda a, Moneda b) { return a += b; }
    friend Moneda operator-(Moneda a, Moneda b) { return a -= b; }
    friend Moneda operator*(Moneda a, Moneda b) { return a *= b; }
    friend Moneda operator/(Moneda a, Moneda b) { return a /= b; }
    friend constexpr bool operator==(Moneda a, Moneda b) = default;
    friend constexpr auto operator<=>(Moneda a, Moneda b) = default;

private:
    [[noreturn]] static void Desbordamiento();
    std::int64_t v_ = 0;
};

}  // namespace lumbra

Q_DECLARE_METATYPE(lumbra::Moneda)
