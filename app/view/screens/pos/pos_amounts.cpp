/*
 * Converts between the counter's decimal values and their texts. twoDecimals and wholePart format
 * decimals for display, while decimalOf, wholeNumberOf and textAt read values out of JSON or text
 * and return an empty optional instead of a value when nothing usable is there.
 */
#include "view/screens/pos/pos_amounts.h"

#include "tk/json.h"

namespace bj = boost::json;

namespace pos {

QString twoDecimals(const tk::Decimal &value)
{
    // Scaling by 100 before rounding rounds to the cent: 0.3 becomes "30", and -1.25 becomes
    // "-125".
    QString digits = (value * tk::Decimal(100)).rounded().toString();
    const bool negative = digits.startsWith(QLatin1Char('-'));
    if (negative)
        digits.remove(0, 1);
    // Padding to at least three digits leaves a whole-number digit before the point: "30" becomes
    // "030" and then "0.30".
    while (digits.size() < 3)
        digits.prepend(QLatin1Char('0'));
    digits.insert(digits.size() - 2, QLatin1Char('.'));
    return negative ? QLatin1Char('-') + digits : digits;
}

QString wholePart(const tk::Decimal &value)
{
    QString text = value.toString();
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point >= 0)
        text.truncate(point);
    // Truncating -0.5 leaves "-0", which is shown as "0".
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

std::optional<tk::Decimal> decimalOf(const bj::value *value)
{
    if (!value)
        return std::nullopt;
    if (!value->is_number() && !value->is_string())
        return std::nullopt;
    // The value's text form is trimmed before parsing, so a string " 12.5 " and the number 12.5
    // both read as 12.5.
    return tk::Decimal::parse(tk::json::textForm(*value).trimmed());
}

std::optional<qint64> wholeNumberOf(const QString &text)
{
    bool ok = false;
    // Base 10 with trimmed text: " 17" gives 17, while "17.5" fails to parse.
    const qint64 whole = text.trimmed().toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(whole) : std::nullopt;
}

std::optional<QString> textAt(const bj::object *object, std::string_view key)
{
    const bj::value *v = object ? object->if_contains(key) : nullptr;
    if (!v || v->is_null())
        return std::nullopt;
    return tk::json::textForm(*v);
}

bool isPositive(const tk::Decimal &value)
{
    // Zero is excluded explicitly because it is not negative either.
    return !value.isNegative() && value != tk::Decimal();
}

} // namespace pos
