#pragma once
// One line of the open sale at the counter. Rate and quantity are exact decimals: a line of
// 0.10 three times is 0.30, never a binary rounding of it.

#include "tk/decimal.h"

#include <QString>

struct CartItem {
    qint64 id = 0;      // the product's id; lines are matched by it; sent as "item_id"
    QString title;      // the product's title when the line was made ("Item" when it had none)
    tk::Decimal rate;   // unit price when the line was made
    QString unitType;   // "pcs" when the product had none; sent as "unit_type"
    tk::Decimal quantity = 1;

    tk::Decimal lineTotal() const { return rate * quantity; }
};
