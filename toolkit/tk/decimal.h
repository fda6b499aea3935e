#pragma once
// An exact decimal number for money: sums and differences of amounts never go through binary
// floating point, so 10.50 + 10.50 is 21 and 99.49 + 0.49 is 99.98.

#include <QString>
#include <QStringView>
#include <boost/multiprecision/cpp_int.hpp>
#include <optional>

namespace tk {

class Decimal {
public:
    Decimal() = default;
    Decimal(qint64 whole); // NOLINT: whole numbers convert freely

    // Reads an optional sign, digits with an optional decimal point and fraction, and an
    // optional exponent ("1500", "-2.5", "1.5e3", ".5"). Anything else — blanks, thousands
    // separators, currency signs, "NaN" — gives nothing, and so does a text of more than 64
    // digits or a value that takes more than 64 digits to write ("1e64", "110e130", "1e-70"):
    // one bound both ways, so the text of every value read reads back. A value too small for
    // a double (1e-400) reads as zero, as it would there. The time taken grows with the length
    // of the text and no faster.
    static std::optional<Decimal> parse(QStringView text);

    Decimal operator+(const Decimal &o) const;
    Decimal operator-(const Decimal &o) const;
    Decimal operator*(const Decimal &o) const;
    Decimal &operator+=(const Decimal &o) { return *this = *this + o; }
    // Exact division by 10^digits.
    Decimal shiftedRight(int digits) const;
    bool operator==(const Decimal &o) const;
    bool operator!=(const Decimal &o) const { return !(*this == o); }

    bool isWhole() const;
    bool isNegative() const { return m_mantissa < 0; }
    // The nearest whole number, halves away from zero (2.5 gives 3, -2.5 gives -3).
    Decimal rounded() const;
    // The whole value when it is whole and fits in 64 bits.
    std::optional<qint64> toInt64() const;

    // The exact value in the fewest digits: "21", "99.98", "-3".
    QString toString() const;
    // The same, with ".0" on a whole value: "240.0", "197.44".
    QString toStringWithPoint() const;

private:
    void normalise();

    boost::multiprecision::cpp_int m_mantissa = 0;
    int m_scale = 0; // value = mantissa / 10^scale, scale >= 0
};

} // namespace tk
