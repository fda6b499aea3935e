#pragma once
// The line-item shape that invoices, estimates and proposals share (13 keys, one writer), and
// the amounts the detail screens work out from it. Money is summed as exact decimals: line
// totals of 10.50 and 10.50 give 21, never a binary rounding of it.

#include "tk/decimal.h"
#include "tk/record.h"

struct LineItem {
    tk::json::Text id, title, description, quantity, unitType, rate, total, sort, estimateId, itemId, deleted,
        currencySymbol, createdBy;

    // The 13 keys in reading order; each kind of record reads them under its own discipline.
    static std::vector<tk::json::Field<LineItem>> keys();
};

class LineAmounts {
public:
    LineAmounts() = delete;

    // An amount as the server wrote it; absent, or not a decimal number ("1,500.00", "Rs. 5",
    // ""), it counts 0.
    static tk::Decimal amountOf(const tk::json::Text &text);

    // The exact sum of the line totals; no list gives 0.
    template <class Item>
    static tk::Decimal subtotalOf(const std::optional<QList<Item>> &items)
    {
        static_assert(std::is_base_of_v<LineItem, Item>);
        tk::Decimal sum;
        if (items)
            for (const Item &item : *items)
                sum += amountOf(item.total);
        return sum;
    }

    // The subtotal in the fewest digits: "21", "99.98", "0".
    static QString amountText(const tk::Decimal &amount);
    // The tax on `subtotal` at `percentage` per cent, with ".0" on a whole result: 1500 at 16
    // gives "240.0", 1234 at 16 gives "197.44".
    static QString taxText(const tk::Decimal &subtotal, const tk::json::Text &percentage);
    // `value` minus `paid`, exact, written with the decimals of the more precise of the two as
    // the server wrote them: 1500 minus 400 gives "1100", "1500.00" minus 400 gives "1100.00",
    // so the balance reads like the amounts beside it. Nothing when either is absent or not a
    // decimal number: a value that is not there is no reason to show the payments as a credit.
    static std::optional<QString> differenceText(const tk::json::Text &value, const tk::json::Text &paid);
};
