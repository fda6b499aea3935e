/*
 * Holds an exact decimal as an arbitrary-size integer mantissa and a non-negative count of decimal
 * places. parse() builds it from text, bounding both the text and the written value to 64 digits.
 * Arithmetic first aligns scales, then normalise() strips trailing zeros so each value has one
 * form, which operator== relies on when it compares fields directly.
 */
#include "tk/decimal.h"

#include <charconv>
#include <string>

namespace tk {

using boost::multiprecision::cpp_int;

namespace {
cpp_int pow10(int n)
{
    cpp_int r = 1;
    // Runs n times; n of zero or less gives 1.
    for (int i = 0; i < n; ++i)
        r *= 10;
    return r;
}
// No amount has more digits than this; a longer text is not taken as one.
constexpr qsizetype kMaxDigits = 64;
} // namespace

Decimal::Decimal(qint64 whole) : m_mantissa(whole), m_scale(0) {}

std::optional<Decimal> Decimal::parse(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    std::string digits;
    int fractionDigits = 0;
    auto isDigit = [&text, n](qsizetype k) { return k < n && text[k] >= u'0' && text[k] <= u'9'; };
    for (; isDigit(i); ++i) {
        // Leading zeros count toward the 64 as well, because the bound is on the digits of the
        // text.
        if (digits.size() >= size_t(kMaxDigits))
            return std::nullopt;
        digits += char(text[i].unicode());
    }
    if (i < n && text[i] == u'.') {
        for (++i; isDigit(i); ++i) {
            if (digits.size() >= size_t(kMaxDigits))
                return std::nullopt;
            digits += char(text[i].unicode());
            ++fractionDigits;
        }
    }
    // ".5" passes with one digit; ".", "+" and "e5" have none and are rejected.
    if (digits.empty())
        return std::nullopt;
    long long exponent = 0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        bool expNegative = false;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) {
            expNegative = text[i] == u'-';
            ++i;
        }
        if (!isDigit(i))
            return std::nullopt;
        for (; isDigit(i); ++i)
            if (exponent < 100000)
                exponent = exponent * 10 + (text[i].unicode() - u'0');
        if (expNegative)
            exponent = -exponent;
    }
    if (i != n)
        return std::nullopt;

    const auto firstSignificant = digits.find_first_not_of('0');
    Decimal d;
    // All zeros, as in "000" or "-0.0e9", gives the default zero, whatever the sign.
    if (firstSignificant == std::string::npos)
        return d;
    // Trailing zeros of the digits are dropped here, on the text, so that no long run of them
    // is ever divided away one by one.
    const auto lastSignificant = digits.find_last_not_of('0');
    const long long trailingZeros = (long long)digits.size() - 1 - (long long)lastSignificant;
    const long long significant = (long long)(lastSignificant - firstSignificant + 1);
    // For "12.500e1": digits "12500", fractionDigits 3, exponent 1 and trailing zeros 2 give scale
    // 3 - 1 - 2 = 0 and significant 3, so the value is 125.
    const long long scale = fractionDigits - exponent - trailingZeros;
    // The digits this value is written with: its significant digits and the zeros that place
    // them ("1e3" is "1000", "5e-3" is "0.005"). The same 64-digit bound holds for the value as
    // for the text, so every value taken here writes a text that reads back as itself.
    const long long written = scale <= 0 ? significant - scale : std::max(significant, scale + 1);
    if (written > kMaxDigits) {
        // A value too small for a double reads as zero, as the same digits do as a JSON number.
        std::string plain = '0' + digits;
        if (fractionDigits > 0)
            plain.insert(plain.size() - size_t(fractionDigits), 1, '.');
        plain += 'e' + std::to_string(exponent);
        double asDouble = 0;
        const auto converted = std::from_chars(plain.data(), plain.data() + plain.size(), asDouble);
        const long long integerDigits = (long long)digits.size() - fractionDigits - (long long)firstSignificant;
        // Only an out-of-range result with no digits before the point is an underflow and reads as
        // zero: "1e-400" gives 1 + (-400) = -399. "1e-70" converts without error and is rejected.
        if (converted.ec == std::errc::result_out_of_range && integerDigits + exponent <= 0)
            return d;
        return std::nullopt;
    }

    // Only the significant digits are taken; a negative scale puts the dropped zeros back as a
    // power of ten, so "1e3" gives mantissa 1 × 10^3 at scale 0.
    d.m_mantissa = cpp_int(digits.substr(firstSignificant, size_t(significant)));
    if (negative)
        d.m_mantissa = -d.m_mantissa;
    if (scale < 0)
        d.m_mantissa *= pow10(int(-scale));
    d.m_scale = int(std::max(0LL, scale));
    return d;
}

void Decimal::normalise()
{
    if (m_mantissa == 0) {
        m_scale = 0;
        return;
    }
    // 2.50, held as (250, 2), becomes (25, 1).
    while (m_scale > 0 && m_mantissa % 10 == 0) {
        m_mantissa /= 10;
        --m_scale;
    }
}

Decimal Decimal::operator+(const Decimal &o) const
{
    Decimal r;
    const int scale = std::max(m_scale, o.m_scale);
    // 1.5 + 0.25 becomes 150/100 + 25/100 = 175/100.
    r.m_mantissa = m_mantissa * pow10(scale - m_scale) + o.m_mantissa * pow10(scale - o.m_scale);
    r.m_scale = scale;
    r.normalise();
    return r;
}

Decimal Decimal::operator-(const Decimal &o) const
{
    Decimal negated = o;
    negated.m_mantissa = -negated.m_mantissa;
    return *this + negated;
}

Decimal Decimal::operator*(const Decimal &o) const
{
    Decimal r;
    r.m_mantissa = m_mantissa * o.m_mantissa;
    r.m_scale = m_scale + o.m_scale;
    r.normalise();
    return r;
}

Decimal Decimal::shiftedRight(int digits) const
{
    Decimal r = *this;
    // Adding to the scale divides by 10^digits with nothing lost; normalise() then drops any zeros
    // this exposes.
    r.m_scale += digits;
    r.normalise();
    return r;
}

bool Decimal::operator==(const Decimal &o) const
{
    // Comparing fields is sound only because every value parse() and the operators make is
    // normalised.
    return m_scale == o.m_scale && m_mantissa == o.m_mantissa;
}

bool Decimal::isWhole() const
{
    return m_scale == 0;
}

Decimal Decimal::rounded() const
{
    if (m_scale == 0)
        return *this;
    const cpp_int divisor = pow10(m_scale);
    const cpp_int magnitude = m_mantissa < 0 ? cpp_int(-m_mantissa) : m_mantissa;
    cpp_int whole = magnitude / divisor;
    const cpp_int rest = magnitude % divisor;
    // Halves round up in magnitude: 2.5 has rest 5 of divisor 10, and 10 >= 10 adds one; the sign
    // is put back after.
    if (rest * 2 >= divisor)
        whole += 1;
    Decimal r;
    r.m_mantissa = m_mantissa < 0 ? cpp_int(-whole) : whole;
    return r;
}

std::optional<qint64> Decimal::toInt64() const
{
    // The range is checked on the big integer, so convert_to is only reached with a value that
    // fits.
    if (m_scale != 0 || m_mantissa > INT64_MAX || m_mantissa < INT64_MIN)
        return std::nullopt;
    return m_mantissa.convert_to<qint64>();
}

QString Decimal::toString() const
{
    const bool negative = m_mantissa < 0;
    std::string digits = (negative ? cpp_int(-m_mantissa) : m_mantissa).str();
    if (m_scale > 0) {
        if (int(digits.size()) <= m_scale)
            digits.insert(0, size_t(m_scale - int(digits.size()) + 1), '0');
        digits.insert(digits.size() - size_t(m_scale), 1, '.');
    }
    if (negative)
        digits.insert(0, 1, '-');
    return QString::fromLatin1(digits.c_str());
}

QString Decimal::toStringWithPoint() const
{
    return isWhole() ? toString() + QStringLiteral(".0") : toString();
}

} // namespace tk
