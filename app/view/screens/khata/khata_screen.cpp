/*
 * Shows one party's ledger from the party khata report: a party card, three summary tiles, a
 * heading and one card per statement line. loadKhata and refresh share isLoading: while it is set,
 * only the loader shows; afterwards rows() rebuilds the list from the kept party, summary and
 * statement. Tickets let only the newest load apply its reply. A failed or unparsable reply keeps
 * the earlier data.
 */
#include "view/screens/khata/khata_screen.h"

#include "core/route/route_helper.h"
#include "core/utils/url_container.h"
#include "tk/bidi.h"
#include "tk/json.h"
#include "tk/translations.h"
#include "view/components/operations/ops_card_list.h"
#include "view/components/operations/ops_list_page.h"

namespace {

const QColor kLight(0xB0, 0xB0, 0xB0);
const QColor kGrey(0x9E, 0x9E, 0x9E);

} // namespace

KhataScreen::KhataScreen(qint64 id, QWidget *parent)
    : OperationsScreen(QStringLiteral("khataScreen"), QStringLiteral("Party Khata (Ledger)"), parent), partyId(id)
{
    // Pulling the page runs loadKhata again.
    m_page = new OpsListPage([this]() -> QCoro::Task<> { return loadKhata(); });
    m_page->setObjectName(QStringLiteral("khataPage"));
    setContent(m_page);
    takeStoredCurrency();
    refresh();
    // The first load starts here and is not awaited; its reply arrives through the coroutine.
    loadKhata();
}

QWidget *KhataScreen::build(const QVariant &argument)
{
    // The route's rule: a whole number, as a number or as digits, else party 1 (never 4 of 4.5).
    return new KhataScreen(RouteHelper::partyIdArgument(argument));
}

ops::Row KhataScreen::statementRow(const ops::Map &line, const QString &currency)
{
    // Only type "invoice" counts as a debit; any other type, missing included, is shown as a
    // payment on the credit side.
    const bool invoice = ops::text(line, "type") == QLatin1String("invoice");
    ops::Card card;
    card.icon = invoice ? QStringLiteral("receipt") : QStringLiteral("payments");
    card.iconColor = invoice ? QColor(0xDC, 0x26, 0x26) : QColor(0x16, 0xA3, 0x4A);
    card.iconFill = invoice ? QColor(0xFE, 0xE2, 0xE2) : QColor(0xDC, 0xFC, 0xE7);
    card.title = ops::text(line, "description", QStringLiteral("-"));
    card.titleWeight = QFont::DemiBold;
    card.lines << ops::text(line, "date");
    // Example: a debit of "500" with currency "$" reads "+ $ 500"; a credit of "200" reads "- $
    // 200".
    card.amount = invoice ? QStringLiteral("+ ") + currency + QLatin1Char(' ') + ops::text(line, "debit")
                          : QStringLiteral("- ") + currency + QLatin1Char(' ') + ops::text(line, "credit");
    card.amountColor = invoice ? QColor(0xEF, 0x44, 0x44) : QColor(0x10, 0xB9, 0x81);
    // Each line's note shows the running balance as the server sent it, with the currency in
    // front.
    card.note = tk::tr("Bal: ") + currency + QLatin1Char(' ') + ops::text(line, "running_balance");
    card.noteColor = kGrey;
    return ops::Row::ofCard(std::move(card));
}

QList<ops::Row> KhataScreen::rows() const
{
    QList<ops::Row> out;
    // The party card appears only when the last ledger carried a party.
    if (party) {
        ops::Card card;
        // A party without a name is shown as a walk-in customer.
        card.title = ops::text(*party, "name", tk::tr("Walk-in Customer"));
        // Each contact line appears only when shownText yields a value for it.
        if (const auto phone = ops::shownText(*party, "phone"))
            card.lines << tk::tr("Phone: ") + *phone;
        if (const auto address = ops::shownText(*party, "address"))
            card.lines << tk::tr("Address: ") + tk::bidi::isolated(*address);
        if (const auto ntn = ops::shownText(*party, "ntn_vat"))
            card.lines << tk::tr("NTN/STRN: ") + *ntn;
        card.linesColor = kLight;
        ops::Row row = ops::Row::ofCard(std::move(card));
        row.gapAfter = 12;
        out << row;
    }
    if (summary) {
        const QString prefix = currency + QLatin1Char(' ');
        ops::Row row = ops::Row::ofTiles({
            {tk::tr("Total Invoiced"), prefix + ops::text(*summary, "total_debit"), QColor(0x99, 0x1B, 0x1B),
             QColor(0xFE, 0xF2, 0xF2), QColor(0xFE, 0xCA, 0xCA)},
            {tk::tr("Total Received"), prefix + ops::text(*summary, "total_credit"), QColor(0x16, 0x65, 0x34),
             QColor(0xF0, 0xFD, 0xF4), QColor(0xBB, 0xF7, 0xD0)},
            {tk::tr("Net Balance"), prefix + ops::text(*summary, "net_balance_due"), QColor(0x1E, 0x40, 0xAF),
             QColor(0xEF, 0xF6, 0xFF), QColor(0xBF, 0xDB, 0xFE)},
        });
        row.gapAfter = 0;
        out << row;
    }
    out << ops::Row::heading(tk::tr("Transaction Ledger"), 15, 8);
    // Before any ledger has loaded, a failure message shows. After a load, an empty statement gets
    // its own message.
    if (!hasLedger)
        out << ops::Row::message(tk::tr("The ledger could not be loaded. Pull down to try again."), kGrey, 30, 30);
    else if (statement.isEmpty())
        out << ops::Row::message(tk::tr("No ledger entries recorded yet."), kGrey, 30, 30);
    for (const ops::Map &line : statement)
        out << statementRow(line, currency);
    return out;
}

void KhataScreen::refresh()
{
    // While loading, only the loader changes; the rows are rebuilt once loading ends.
    showLoader(isLoading);
    if (!isLoading)
        m_page->showRows(rows());
}

QCoro::Task<> KhataScreen::loadKhata()
{
    // The guard and the ticket are taken before the await, so a destroyed screen or a newer load
    // can be detected afterwards.
    const auto alive = guard();
    const int ticket = m_tickets.next();
    isLoading = true;
    refresh();
    const ResponseModel result =
        co_await get(QStringLiteral("reports/party_khata/") + UrlContainer::pathSegment(QString::number(partyId)));
    // A stale reply is dropped without touching isLoading, which the newest load then clears.
    if (!alive || !m_tickets.isNewest(ticket))
        co_return;
    // Loading ends before parsing, so every outcome below reaches the final refresh with the rows
    // showing.
    isLoading = false;
    if (result.statusCode == 200) {
        try {
            const auto document = replyDocument(result);
            const ops::bj::value &reply = document->value();
            // Only a reply that reports success yields data; any other reply changes nothing.
            if (const ops::bj::value *data = ops::isSuccess(reply) ? ops::dataOf(reply) : nullptr) {
                // The ledger shows its amounts as the server wrote them.
                const ops::bj::value sentData = ops::asSent(*document, *data);
                const ops::Map &ledger = tk::json::expectObject(sentData, "\"data\"");
                auto newParty = ops::mapOrNone(ledger.if_contains("party"), "\"party\"");
                auto newSummary = ops::mapOrNone(ledger.if_contains("summary"), "\"summary\"");
                const ops::bj::value *lines = ledger.if_contains("statement");
                // An absent or null statement becomes an empty list instead of a parse error.
                ops::Maps newStatement = lines && !lines->is_null() ? ops::mapsOf(*lines, "\"statement\"") : ops::Maps();
                // Everything is parsed into locals first, so a throw while parsing leaves the old
                // party, summary and statement intact.
                party = std::move(newParty);
                summary = std::move(newSummary);
                statement = std::move(newStatement);
                hasLedger = true;
                // The summary's currency replaces the current one only when present and not null.
                const ops::bj::value *sent = summary ? summary->if_contains("currency") : nullptr;
                if (sent && !sent->is_null())
                    currency = tk::json::textForm(*sent);
            }
        } catch (const std::exception &e) {
            // A parse failure is logged, and the screen keeps the data it had.
            ops::logFailure("Khata parse error: ", e);
        }
    }
    // Non-200 replies also end here, so the loader clears and the previous rows show again.
    refresh();
}
