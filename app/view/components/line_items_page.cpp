/*
 * Adds the shared blocks of a line-item record page to the given layout in order and keeps
 * pointers to them. amountRows builds the totals rows from the controller's texts and the optional
 * amounts.
 */
#include "view/components/line_items_page.h"

#include "tk/translations.h"

#include <QVBoxLayout>

LineItemsPage::LineItemsPage(QVBoxLayout *page, const QString &fieldsName,
                             const QList<std::pair<QString, QString>> &captions)
    : header(new DetailsHeader), fields(new FieldPairsCard(captions, fieldsName)), items(new LineItemsCard),
      totals(new TotalsBlock)
{
    page->addWidget(header);
    page->addSpacing(10);
    page->addWidget(fields);
    page->addWidget(sectionHeading(QStringLiteral("Items"), QStringLiteral("itemsHeading")));
    page->addWidget(items);
    page->addWidget(totals);
}

QList<TotalsBlock::Row> LineItemsPage::amountRows(const LineItemsController &controller, const QString &currency,
                                                  const Amounts &amounts)
{
    // The Discount row is always present; with no discount amount it shows the currency alone.
    QList<TotalsBlock::Row> rows{
        {tk::tr("Subtotal"), currency + controller.subtotalText(), 0, QStringLiteral("subtotalRow")},
        {tk::tr("Discount"), currency + amounts.discountAmount.value_or(QString()), 10, QStringLiteral("discountRow")},
    };
    // n counts both percentages, present or not, so the second tax is always named taxRow2 even
    // when the first is absent.
    int n = 0;
    for (const tk::json::Text *percentage : {&amounts.taxPercentage, &amounts.taxPercentage2}) {
        ++n;
        // An absent percentage adds no row. A present one reads, for example, "Tax (18%)" with the
        // controller's amount for that percentage.
        if (!*percentage)
            continue;
        rows.push_back({tk::tr("Tax") + QStringLiteral(" (") + **percentage + QStringLiteral("%)"),
                        currency + controller.taxAmountText(*percentage), 10,
                        QStringLiteral("taxRow") + QString::number(n)});
    }
    return rows;
}
