// The decimal type on arbitrary text: two numbers, one on each side of the first line break.
// What parses writes a text of at most 64 digits that parses to the same number, with or
// without the point; sums, differences and products are exact ((a + b) - b is a, a * 1 is a);
// rounding and the 64-bit form never fail. libFuzzer's time-out catches a slow path on long
// digit strings.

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

void selfConsistent(const tk::Decimal &d)
{
    const QString text = d.toString();
    // Sums and products may leave the length the reader takes (64 digits); inside it, every
    // written number reads back as itself.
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
    for (const auto &read : {a, b})
        if (read) {
            // One bound both ways: what was read writes a text the reader takes.
            const QString text = read->toString();
            fuzz::check(std::count_if(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }) <= 64,
                        "a number read writes more digits than the reader takes", text.toStdString());
            selfConsistent(*read);
        }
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
