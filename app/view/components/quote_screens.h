#pragma once
// What estimates and proposals share: the same card and the same details page over records of
// the same shape. Each module turns its record into a Quote and names its texts; the
// differences (titles, the date caption, the status colours, the routes) are the module's.

#include "tk/record.h"
#include "view/components/crm_screens.h"
#include "view/components/line_items_page.h"

// The parts of an estimate or a proposal that its card and page show.
struct Quote {
    tk::json::Text id, status, note, companyName, projectTitle, date, validUntil, discountAmount, taxPercentage,
        taxPercentage2, value;
    QList<LineItemsCard::Line> lines;
};

struct QuoteTexts {
    // "Estimate": the card's and the page's "<noun> #<id>".
    QString noun;
    // The first card's caption above `date` ("Estimate Date").
    QString dateCaption;
    QColor (*statusColor)(const QString &status) = nullptr;
};

class QuoteCard {
public:
    QuoteCard() = delete;
    // Number and value, note and status label (underscores kept), company and date.
    static RecordCard contentOf(const Quote &quote, const QString &currency, const QuoteTexts &texts);
};

// A module of the quote shape, declared once: its names and where its records keep what the
// card and the page show. `Details` extends `Record` with the line items.
template <class Controller, class Record, class Details>
struct QuoteModule {
    using ListModel = tk::json::ListEnvelope<Record, tk::json::Discipline::Strict>;
    using DetailsModel = tk::json::RecordEnvelope<Details, tk::json::Discipline::Strict>;

    // "estimate": the screens are "estimateScreen" and "estimateDetailsScreen".
    QString name;
    QString listTitle;
    QString detailsTitle;
    QString detailsRoute;
    QuoteTexts texts;
    tk::json::Text Record::*date;
    tk::json::Text Record::*value;
    ListModel Controller::*list;
    DetailsModel Controller::*details;
    QCoro::Task<> (Controller::*loadDetails)(QString id);

    Quote quoteOf(const Record &r) const
    {
        return {r.id,         r.status,         r.note,          r.companyName,    r.projectTitle, r.*date,
                r.validUntil, r.discountAmount, r.taxPercentage, r.taxPercentage2, r.*value,     {}};
    }

    RecordCard cardOf(const Record &record, const QString &currency) const
    {
        return QuoteCard::contentOf(quoteOf(record), currency, texts);
    }

    CrmListSetup listSetup(Controller *c) const
    {
        const QuoteModule m = *this;
        return {.objectName = name + QStringLiteral("Screen"),
                .title = listTitle,
                .detailsRoute = detailsRoute,
                .emptyStatePulls = false,
                .controller = c,
                .load = [c](bool shouldLoad) { return c->initialData(shouldLoad); },
                .rows = [c, m] {
                    return CardRows::of(c->*m.list, crm::currencyOf(c->currencySymbol),
                                        [m](const Record &r, const QString &currency) { return m.cardOf(r, currency); });
                }};
    }

    CrmDetailsSetup detailsSetup(Controller *c, const QString &id) const
    {
        const auto load = loadDetails;
        return {.objectName = name + QStringLiteral("DetailsScreen"),
                .title = detailsTitle,
                .id = id,
                .pulls = true,
                .controller = c,
                .load = [c, id, load] { return (c->*load)(id); }};
    }

    // The quote the controller holds, with its line items.
    std::function<std::optional<Quote>()> held(Controller *c) const
    {
        const QuoteModule m = *this;
        return [c, m]() -> std::optional<Quote> {
            const std::optional<Details> &details = (c->*m.details).data;
            if (!details)
                return std::nullopt;
            Quote quote = m.quoteOf(*details);
            quote.lines = LineItemsCard::linesOf(details->items);
            return quote;
        };
    }
};

class QuoteDetailsScreen : public CrmDetailsScreen {
    Q_OBJECT
public:
    TotalsBlock *totals() const { return m_page.totals; }
    LineItemsCard *items() const { return m_page.items; }
    FieldPairsCard *fields() const { return m_page.fields; }
    DetailsHeader *header() const { return m_page.header; }
    NoteCard *noteCard() const { return m_note; }

protected:
    // `held`: the quote the controller holds, if any.
    QuoteDetailsScreen(CrmDetailsSetup setup, LineItemsController *controller, QuoteTexts texts,
                       std::function<std::optional<Quote>()> held, QWidget *parent);

private:
    void fill();

    LineItemsController *m_controller;
    QuoteTexts m_texts;
    std::function<std::optional<Quote>()> m_held;
    LineItemsPage m_page;
    NoteCard *m_note;
};
