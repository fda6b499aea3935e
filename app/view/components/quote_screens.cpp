/*
 * Builds the card and the details page that estimates and proposals share, from a Quote and the
 * module's QuoteTexts. QuoteCard::contentOf turns a quote into card rows. QuoteDetailsScreen lays
 * out a LineItemsPage with two pairs of fields, then a note card, and fills them from the quote
 * its `held` function returns. The card and the page take the number label and the status colour
 * from the same two helpers, so they agree.
 */
#include "view/components/quote_screens.h"

#include "tk/translations.h"

#include <QVBoxLayout>

namespace {

// Gives the translated noun, " #" and the id, e.g. noun "Estimate" and id "12" give "Estimate
// #12"; a missing id leaves "Estimate #".
QString numberOf(const QString &noun, const tk::json::Text &id)
{
    return tk::tr(noun) + QStringLiteral(" #") + id.value_or(QString());
}

QColor colourOf(const QuoteTexts &texts, const tk::json::Text &status)
{
    return texts.statusColor(status.value_or(QString()));
}

} // namespace

// The edge colour is reused as the status label's colour, so both follow texts.statusColor.
RecordCard QuoteCard::contentOf(const Quote &quote, const QString &currency, const QuoteTexts &texts)
{
    RecordCard card;
    card.id = quote.id.value_or(QString());
    card.edge = colourOf(texts, quote.status);
    const QColor secondary = RecordCard::secondaryText();
    card.rows = {
        CardRow::texts({numberOf(texts.noun, quote.id), 14}, {currency + quote.value.value_or(QString()), 13}),
        CardRow::gap(5),
        CardRow::texts({quote.note.value_or(QString()), 11, QFont::Normal, secondary},
                       {StatusLabel::of(quote.status, StatusLabel::Underscores::Kept), 11, QFont::Normal, card.edge}),
        CardRow::divider(10),
        CardRow::texts({quote.companyName.value_or(QString()), 11, QFont::Normal, secondary, QStringLiteral("account_circle")},
                       {quote.date.value_or(QString()), 11, QFont::Normal, secondary, QStringLiteral("calendar_today")}),
    };
    return card;
}

QuoteDetailsScreen::QuoteDetailsScreen(CrmDetailsSetup setup, LineItemsController *controller, QuoteTexts texts,
                                       std::function<std::optional<Quote>()> held, QWidget *parent)
    : CrmDetailsScreen(std::move(setup), parent), m_controller(controller), m_texts(std::move(texts)),
      m_held(std::move(held)),
      m_page(pageLayout(), objectName() + QStringLiteral("Fields"),
             {{QStringLiteral("Company Name"), QStringLiteral("Project")}, {m_texts.dateCaption, QStringLiteral("Expiry Date")}})
{
    // The note card follows the totals with 10 of space, after everything the page layout already
    // holds.
    m_page.totals->setClosingEmphasis(false);
    pageLayout()->addSpacing(10);
    m_note = new NoteCard;
    pageLayout()->addWidget(m_note);
    start([this] { fill(); });
}

void QuoteDetailsScreen::fill()
{
    const std::optional<Quote> held = m_held();
    // With no quote held, the page keeps whatever it already shows.
    if (!held)
        return;
    const Quote &quote = *held;
    const QString currency = crm::currencyOf(m_controller->currencySymbol);
    m_page.header->set(numberOf(m_texts.noun, quote.id), StatusLabel::of(quote.status, StatusLabel::Underscores::Kept),
                       colourOf(m_texts, quote.status));
    // Pair 0 is company and project and pair 1 is date and expiry, in the order of the captions
    // given in the constructor; a missing project or expiry reads "-".
    m_page.fields->setValues(0, quote.companyName.value_or(QString()), quote.projectTitle.value_or(QStringLiteral("-")));
    m_page.fields->setValues(1, quote.date.value_or(QString()), quote.validUntil.value_or(QStringLiteral("-")));
    m_page.items->setLines(quote.lines, currency);
    // The Total row shows the quote's own value, not a sum of the amount rows above it.
    m_page.totals->setRows(
        LineItemsPage::amountRows(*m_controller, currency, {quote.discountAmount, quote.taxPercentage, quote.taxPercentage2}),
        {tk::tr("Total"), currency + quote.value.value_or(QString()), 0, QStringLiteral("totalRow")});
    m_note->setNote(quote.note);
}
