#pragma once
// The page of a record with line items (invoices, estimates, proposals), top to bottom: the
// header with the record's number and status, a card of parties and dates, the heading "Items"
// and the items card, and the totals block: "Subtotal", "Discount", a tax row per percentage
// present, and what a module adds. The module adds what follows the totals.

#include "data/controller/common/record_controller.h"
#include "tk/record.h"
#include "view/components/record_details.h"

class QVBoxLayout;

class LineItemsPage {
public:
    // Adds the blocks to `page`. `captions`: the card's two pairs of captions.
    LineItemsPage(QVBoxLayout *page, const QString &fieldsName, const QList<std::pair<QString, QString>> &captions);

    DetailsHeader *header;
    FieldPairsCard *fields;
    LineItemsCard *items;
    TotalsBlock *totals;

    struct Amounts {
        tk::json::Text discountAmount;
        tk::json::Text taxPercentage;
        tk::json::Text taxPercentage2;
    };
    // "Subtotal" (the controller's exact subtotal), "Discount" after 10, and after 10 each a
    // "Tax (<percentage>%)" row for each percentage present, amounts after `currency`.
    static QList<TotalsBlock::Row> amountRows(const LineItemsController &controller, const QString &currency,
                                              const Amounts &amounts);
};
