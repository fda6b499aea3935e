/*
 * Lists the 13 line-item keys that several records share, and does the exact money arithmetic for
 * the detail screens. Amounts are parsed into tk::Decimal, summed or multiplied there, and turned
 * back into text. `differenceText` keeps the precision the server wrote: `writtenDecimals` counts
 * the digits after the point in each input, and `withDecimals` pads the result to that count.
 */
#include "data/model/invoice/line_item.h"

#include <algorithm>

using namespace tk::json;

std::vector<Field<LineItem>> LineItem::keys()
{
    return texts<LineItem>({
        {"id", &LineItem::id},
        {"title", &LineItem::title},
        {"description", &LineItem::description},
        {"quantity", &LineItem::quantity},
        {"unit_type", &LineItem::unitType},
        {"rate", &LineItem::rate},
        {"total", &LineItem::total},
        {"sort", &LineItem::sort},
        {"estimate_id", &LineItem::estimateId},
        {"item_id", &LineItem::itemId},
        {"deleted", &LineItem::deleted},
        {"currency_symbol", &LineItem::currencySymbol},
        {"created_by", &LineItem::createdBy},
    });
}

tk::Decimal LineAmounts::amountOf(const Text &text)
{
    // Absent text and text that does not parse both give the default Decimal.
    return text ? tk::Decimal::parse(*text).value_or(tk::Decimal()) : tk::Decimal();
}

QString LineAmounts::amountText(const tk::Decimal &amount)
{
    return amount.toString();
}

QString LineAmounts::taxText(const tk::Decimal &subtotal, const Text &percentage)
{
    // Multiplying by the percentage and shifting two decimal places right divides by 100: 1500
    // times 16 is 24000, which becomes 240.
    return (subtotal * amountOf(percentage)).shiftedRight(2).toStringWithPoint();
}

namespace {

// The decimals an amount is written with: "1500.00" has 2, "1500" and "1.5e3" none. An amount
// that does not read counts 0 and brings none.
int writtenDecimals(const Text &text)
{
    if (!text || !tk::Decimal::parse(*text))
        return 0;
    const QString &t = *text;
    if (t.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        return 0;
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    // Counts the characters after the point: in "1500.00" the point is at index 4 and the size is
    // 7, so 2.
    return point < 0 ? 0 : int(t.size() - point - 1);
}

// `amount` with at least `decimals` digits after the point.
QString withDecimals(const tk::Decimal &amount, int decimals)
{
    QString text = amount.toString();
    if (decimals <= 0)
        return text;
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const int has = point < 0 ? 0 : int(text.size() - point - 1);
    // With no point yet, a point is added before padding: 1100 with 2 decimals becomes "1100." and
    // then "1100.00"; a result that already has enough digits gains none, through max(0, …).
    if (point < 0)
        text += QLatin1Char('.');
    return text + QString(std::max(0, decimals - has), QLatin1Char('0'));
}

} // namespace

std::optional<QString> LineAmounts::differenceText(const Text &value, const Text &paid)
{
    const auto v = value ? tk::Decimal::parse(*value) : std::nullopt;
    const auto p = paid ? tk::Decimal::parse(*paid) : std::nullopt;
    // If either side is absent or not a decimal number, nothing is returned.
    if (!v || !p)
        return std::nullopt;
    return withDecimals(*v - *p, std::max(writtenDecimals(value), writtenDecimals(paid)));
}
