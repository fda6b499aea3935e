#include "data/model/invoice/line_item.h"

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
    return text ? tk::Decimal::parse(*text).value_or(tk::Decimal()) : tk::Decimal();
}

QString LineAmounts::amountText(const tk::Decimal &amount)
{
    return amount.toString();
}

QString LineAmounts::taxText(const tk::Decimal &subtotal, const Text &percentage)
{
    return (subtotal * amountOf(percentage)).shiftedRight(2).toStringWithPoint();
}

QString LineAmounts::differenceText(const Text &value, const Text &paid)
{
    return (amountOf(value) - amountOf(paid)).toString();
}
