// The decimal type on arbitrary text: two numbers, one on each side of the first line break.
// What parses writes a text that parses to the same number, with or without the point; sums,
// differences and products are exact ((a + b) - b is a, a * 1 is a); rounding and the 64-bit
// form never fail. libFuzzer's time-out catches a slow path on long digit strings.

#include "fuzz_support.h"
#include "tk/decimal.h"

#include <QString>
#include <algorithm>
#include <cstdint>
#include <string_view>

namespace {

std::string show(const tk::Decimal &d)
{
    return d.toString().toStdString();
}

// The power of ten of the first significant digit of a written number ("1500" 3, "0.05" -2).
int magnitude(const QString &text)
{
    const QString digits = text.startsWith(QLatin1Char('-')) ? text.mid(1) : text;
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? digits : digits.left(point);
    if (whole != QLatin1String("0"))
        return int(whole.size()) - 1;
    qsizetype zeros = 0;
    while (point + 1 + zeros < digits.size() && digits[point + 1 + zeros] == QLatin1Char('0'))
        ++zeros;
    return -int(zeros) - 1;
}

void selfConsistent(const tk::Decimal &d)
{
    const QString text = d.toString();
    // Sums and products may leave the range the reader takes (about that of a double) or the
    // length it takes (64 digits); inside both, every written number reads back as itself.
    const int power = magnitude(text);
    if (d != tk::Decimal(0) && (power > 300 || power < -300))
        return;
    const QString longest = d.toStringWithPoint();
    if (std::count_if(longest.begin(), longest.end(), [](QChar c) { return c.isDigit(); }) > 64)
        return;
    fuzz::check(tk::Decimal::parse(text) == d, "the written text reads as another number", text.toStdString());
    const QString withPoint = d.toStringWithPoint();
    fuzz::check(tk::Decimal::parse(withPoint) == d, "the text with its point reads as another number",
                withPoint.toStdString());
    fuzz::check(d.isWhole() == !text.contains(QLatin1Char('.')), "a whole number written with a fraction",
                text.toStdString());
    const tk::Decimal r = d.rounded();
    fuzz::check(r.isWhole(), "a rounded number that is not whole", show(r));
    if (const auto whole = d.toInt64())
        fuzz::check(tk::Decimal(*whole) == d, "the 64-bit form is another number", show(d));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const size_t newline = input.find('\n');
    const QString left = QString::fromUtf8(input.substr(0, newline).data(), qsizetype(input.substr(0, newline).size()));
    const std::string_view rest = newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);
    const QString right = QString::fromUtf8(rest.data(), qsizetype(rest.size()));

    const auto a = tk::Decimal::parse(left);
    const auto b = tk::Decimal::parse(right);
    if (a)
        selfConsistent(*a);
    if (b)
        selfConsistent(*b);
    if (a && b) {
        const tk::Decimal sum = *a + *b;
        fuzz::check(sum - *b == *a, "(a + b) - b is not a", show(*a) + " " + show(*b));
        fuzz::check(*a * tk::Decimal(1) == *a, "a * 1 is not a", show(*a));
        fuzz::check(*a - *a == tk::Decimal(0), "a - a is not 0", show(*a));
        selfConsistent(sum);
        selfConsistent(*a * *b);
    }
    return 0;
}
