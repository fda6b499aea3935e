// The payment, estimate, proposal and contract screens: their cards, their lists' no-data
// element (which does not pull), their details pages and what they show after a failed load.

#include "crm_fixture.h"

#include "core/utils/color_resources.h"
#include "tk/json.h"
#include "tk/widgets/html_view.h"
#include "view/screens/contract/contract_screens.h"
#include "view/screens/estimate/estimate_screens.h"
#include "view/screens/payment/payment_screens.h"
#include "view/screens/proposal/proposal_screens.h"

#include <QLabel>
#include <QScrollArea>
#include <QTextBrowser>
#include <QTextDocument>

using crmtest::J;
using crmtest::ok;
using crmtest::Screens;
using crmtest::textsOf;

namespace {

// Wraps the comma-separated key/value text in braces, parses it as JSON and reads it into the
// record type R. Empty fields therefore yield an empty object, which is how rows without an id or
// status are built.
template <class R>
R recordOf(const QString &fields)
{
    return tk::json::read<R>(tk::json::parse("{" + fields.toStdString() + "}"));
}

// Picks the card builder by module name. Any name other than payment, estimate or proposal falls
// through to the contract card, so a misspelt module is silently read as a contract.
RecordCard cardOf(const QString &module, const QString &fields, const QString &currency)
{
    if (module == QLatin1String("payment"))
        return PaymentCard::contentOf(recordOf<Payment>(fields), currency);
    if (module == QLatin1String("estimate"))
        return EstimateCard::contentOf(recordOf<Estimate>(fields), currency);
    if (module == QLatin1String("proposal"))
        return ProposalCard::contentOf(recordOf<Proposal>(fields), currency);
    return ContractCard::contentOf(recordOf<Contract>(fields), currency);
}

QString textOf(QWidget *root, const char *name)
{
    auto *label = root->findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<none>");
}

// Flattens each caption/amount pair the totals widget shows into "caption=amount", keeping the
// shown order. A whole totals block then compares as one list, e.g. "Subtotal=Rs.21".
QStringList totalsOf(QuoteDetailsScreen *screen)
{
    QStringList rows;
    for (const auto &[caption, amount] : screen->totals()->shown())
        rows << caption + QLatin1Char('=') + amount;
    return rows;
}

// Climbs from the widget itself through every parent and stops at the first tk::RefreshArea. A
// true result means the widget sits somewhere the user can pull to refresh.
bool insideRefreshArea(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget())
        if (qobject_cast<tk::RefreshArea *>(w))
            return true;
    return false;
}

} // namespace

// Each test builds its own Screens fixture, so server scripts and navigation state do not carry
// over from one row to the next.
class MoneyDocumentsTest : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a module, its record fields, a currency, the six texts the card should show
    // in card order, and the expected edge and status colours.
    void theCards_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QColor>("edge");
        QTest::addColumn<QColor>("status");
        // Blue is the default status colour. Sky is the edge every contract card gets, whatever
        // its status.
        const QColor blue = ColorResources::statusBlue, gold = ColorResources::gold, sky = ContractCard::edge;
        // A default QColor is invalid. Rows that pass it skip the status-colour check in theCards,
        // which is how payment rows, having no status, are handled.
        const QColor none;

        // Payment texts run title, currency plus amount, note, method, display number and date.
        // The edge is gold.
        QTest::newRow("payment")
            << "payment"
            << J("'id':'5','amount':'2500','note':'First instalment','payment_method_title':'Bank transfer', 'display_id':'INV-2026-0003','payment_date':'2026-01-04'")
            << "Rs." << QStringList{"Payment #5", "Rs.2500", "First instalment", "Bank transfer", "INV-2026-0003", "2026-01-04"}
            << gold << none;
        // A missing amount still shows the currency alone, a missing display number shows "-", and
        // the other missing fields stay empty.
        QTest::newRow("payment without note, number or amount")
            << "payment" << J("'id':'6'") << "Rs." << QStringList{"Payment #6", "Rs.", "", "", "-", ""} << gold << none;
        // With an empty currency the amount shows bare, e.g. "40".
        QTest::newRow("payment without currency")
            << "payment" << J("'id':'6','amount':'40'") << "" << QStringList{"Payment #6", "40", "", "", "-", ""} << gold
            << none;

        // The status word gets only its first letter upper-cased, so "sent" shows as "Sent". An
        // estimate's edge takes the status colour.
        QTest::newRow("estimate sent")
            << "estimate"
            << J("'id':'3','estimate_value':'900','note':'Shelving','status':'sent','company_name':'Crescent', 'estimate_date':'2026-01-01'")
            << "Rs." << QStringList{"Estimate #3", "Rs.900", "Shelving", "Sent", "Crescent", "2026-01-01"} << blue << blue;
        // Only the first character changes case, so "partially_accepted" keeps its underscore and
        // shows as "Partially_accepted".
        QTest::newRow("estimate keeps underscores")
            << "estimate" << J("'id':'3','status':'partially_accepted'") << ""
            << QStringList{"Estimate #3", "", "", "Partially_accepted", "", ""} << blue << blue;
        // With no id the title ends at "#". An accepted estimate turns both edge and status green.
        QTest::newRow("estimate accepted") << "estimate" << J("'status':'accepted'") << ""
                                           << QStringList{"Estimate #", "", "", "Accepted", "", ""}
                                           << ColorResources::statusGreen << ColorResources::statusGreen;
        // A missing status shows an empty text but keeps the default blue.
        QTest::newRow("estimate without status") << "estimate" << J("'id':'8'") << ""
                                                 << QStringList{"Estimate #8", "", "", "", "", ""} << blue << blue;

        // Proposal statuses are shown as given, with only the first letter capitalised.
        QTest::newRow("proposal sent")
            << "proposal" << J("'id':'4','proposal_value':'120','status':'sent','proposal_date':'2026-02-02'") << "Rs."
            << QStringList{"Proposal #4", "Rs.120", "", "Sent", "", "2026-02-02"} << blue << blue;
        // A numeric status picks the colour: "4" is amber, "5" falls back to the default blue, and
        // "6" is grey. The edge follows the status colour in each case.
        QTest::newRow("proposal 4 in amber") << "proposal" << J("'id':'4','status':'4'") << ""
                                             << QStringList{"Proposal #4", "", "", "4", "", ""}
                                             << ColorResources::statusAmber << ColorResources::statusAmber;
        QTest::newRow("proposal 5 in the default blue") << "proposal" << J("'id':'4','status':'5'") << ""
                                                        << QStringList{"Proposal #4", "", "", "5", "", ""} << blue << blue;
        QTest::newRow("proposal 6 in grey") << "proposal" << J("'id':'4','status':'6'") << ""
                                            << QStringList{"Proposal #4", "", "", "6", "", ""}
                                            << ColorResources::statusGreyProposal << ColorResources::statusGreyProposal;

        // A contract card is titled by its own title, not by "#id". Its edge stays sky while only
        // the status text takes the status colour.
        QTest::newRow("contract sent")
            << "contract"
            << J("'id':'2','title':'Maintenance','contract_value':'1500','note':'Yearly','status':'sent', 'company_name':'Crescent','contract_date':'2026-01-05'")
            << "Rs." << QStringList{"Maintenance", "Rs.1500", "Yearly", "Sent", "Crescent", "2026-01-05"} << sky << blue;
        // Status "1" colours the status text green while the edge stays sky. A contract with no
        // title has an empty title text.
        QTest::newRow("contract 1 in green, edge still blue")
            << "contract" << J("'id':'2','status':'1'") << "Rs." << QStringList{"", "Rs.", "", "1", "", ""} << sky
            << ColorResources::statusGreen;
        QTest::newRow("contract keeps underscores") << "contract" << J("'status':'in_review'") << ""
                                                    << QStringList{"", "", "", "In_review", "", ""} << sky << blue;
    }

    // The status colour is read from the end element of the card's third row, and only when the
    // row gives a valid expected colour.
    void theCards()
    {
        QFETCH(QString, module);
        QFETCH(QString, fields);
        QFETCH(QString, currency);
        QFETCH(QStringList, texts);
        QFETCH(QColor, edge);
        QFETCH(QColor, status);
        const RecordCard card = cardOf(module, fields, currency);
        QCOMPARE(textsOf(card), texts);
        QCOMPARE(card.edge, edge);
        if (status.isValid())
            QCOMPARE(card.rows[2].end.color, status);
    }

    // Each list is served a record with no id followed by one with id 31. Clicking them in turn
    // shows that only the second opens a details page.
    void aRecordWithoutIdOpensNothing_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("record");
        QTest::newRow("payments") << RouteHelper::paymentScreen << "payments" << J("{'amount':'1'}");
        QTest::newRow("estimates") << RouteHelper::estimateScreen << "estimates" << J("{'note':'x'}");
        QTest::newRow("proposals") << RouteHelper::proposalScreen << "proposals" << J("{'note':'x'}");
        QTest::newRow("contracts") << RouteHelper::contractScreen << "contracts" << J("{'title':'x'}");
    }

    void aRecordWithoutIdOpensNothing()
    {
        QFETCH(QString, route);
        QFETCH(QString, path);
        QFETCH(QString, record);
        Screens s;
        // The reply is scripted before the screen opens, because the list loads as it opens.
        s.world.server.script(path.toStdString(), ok("[" + record.toStdString() + J(",{'id':'31'}]")));
        auto *screen = s.open<CrmListScreen>(route);
        QVERIFY(screen);
        QCOMPARE(screen->showing(), CrmListScreen::Showing::List);
        RecordCardList *list = screen->list();
        // Clicking a card with no id must leave navigation on the list route.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->cardRect(0).center());
        QCOMPARE(tk::nav().current(), route);
        // The second card carries id 31, so its click pushes a details route whose argument is
        // "31".
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->cardRect(1).center());
        QCOMPARE(tk::nav().currentArgument().toString(), QStringLiteral("31"));
        QVERIFY(tk::nav().current().endsWith(QStringLiteral("_details_screen")));
    }

    void theirEmptyListDoesNotPull_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("path");
        QTest::newRow("payments") << RouteHelper::paymentScreen << "payments";
        QTest::newRow("estimates") << RouteHelper::estimateScreen << "estimates";
        QTest::newRow("proposals") << RouteHelper::proposalScreen << "proposals";
        QTest::newRow("contracts") << RouteHelper::contractScreen << "contracts";
    }

    // An empty reply must leave the list in its no-data state. That element is neither given its
    // own refresh area nor placed inside one, while the list widget is.
    void theirEmptyListDoesNotPull()
    {
        QFETCH(QString, route);
        QFETCH(QString, path);
        Screens s;
        s.world.server.script(path.toStdString(), ok("[]"));
        auto *screen = s.open<CrmListScreen>(route);
        QVERIFY(screen);
        QCOMPARE(screen->showing(), CrmListScreen::Showing::NoData);
        QVERIFY(screen->noData()->isVisible());
        QVERIFY(!screen->noDataRefreshArea());
        QVERIFY(!insideRefreshArea(screen->noData()));
        // The list itself pulls once it has rows.
        QVERIFY(insideRefreshArea(screen->list()));
    }

    // Expected texts run in this order: title, first field row start and end, second field row
    // start and end, and the note.
    void thePaymentDetails_data()
    {
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("every field")
            << J("'amount':'2500','display_id':'INV-3','payment_method_title':'Cash','payment_date':'2026-01-04', 'note':'Counter'")
            << QStringList{"Payment #5", "Rs.2500", "INV-3", "Cash", "2026-01-04", "Counter"};
        // With none of the shown fields present, the amount shows only "Rs.", the display number,
        // date and note show "-", and the method shows empty. On the card, by contrast, a missing
        // note is empty.
        QTest::newRow("absent fields") << J("'deleted':'0'") << QStringList{"Payment #5", "Rs.", "-", "", "-", "-"};
    }

    void thePaymentDetails()
    {
        QFETCH(QString, fields);
        QFETCH(QStringList, shown);
        Screens s;
        auto *screen = s.openRecord<PaymentDetailsScreen>(RouteHelper::paymentDetailsScreen, "payments/5",
                                                          QStringLiteral("5"), fields.toStdString());
        QVERIFY(screen);
        QCOMPARE(screen->appBar()->title(), QStringLiteral("Payments"));
        const QStringList texts{textOf(screen, "detailsTitle"),          textOf(screen, "paymentFieldsValue0Start"),
                                textOf(screen, "paymentFieldsValue0End"), textOf(screen, "paymentFieldsValue1Start"),
                                textOf(screen, "paymentFieldsValue1End"), textOf(screen, "noteText")};
        QCOMPARE(texts, shown);
        // The second row's start caption reads "Payment Method", which confirms that its value is
        // the method.
        QCOMPARE(textOf(screen, "paymentFieldsCaption1Start"), QStringLiteral("Payment Method"));
    }

    // Only payment, estimate and proposal appear here. The failed-load test shows that the
    // contract details page has no refresh area.
    void detailsPagesPullWithoutTheLoader_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("path");
        QTest::newRow("payment") << RouteHelper::paymentDetailsScreen << "payments/1";
        QTest::newRow("estimate") << RouteHelper::estimateDetailsScreen << "estimates/1";
        QTest::newRow("proposal") << RouteHelper::proposalDetailsScreen << "proposals/1";
    }

    // A pull-to-refresh must reload the record while the page stays on screen, never switching to
    // the full-screen loader.
    void detailsPagesPullWithoutTheLoader()
    {
        QFETCH(QString, route);
        QFETCH(QString, path);
        Screens s;
        auto *screen = s.open<CrmDetailsScreen>(route, QStringLiteral("1"));
        QVERIFY(screen && screen->refreshArea());
        QCOMPARE(screen->showing(), CrmDetailsScreen::Showing::Page);
        // The new reply is scripted only after the first load, so the "Reloaded" note can come
        // only from the refresh.
        s.world.server.script(path.toStdString(), ok(J("{'id':'1','note':'Reloaded'}"), 300));
        screen->refreshArea()->refresh();
        // This is checked right after refresh() is called, while the reload is still outstanding.
        QCOMPARE(screen->showing(), CrmDetailsScreen::Showing::Page);
        QTRY_VERIFY(!screen->refreshArea()->isRefreshing());
        QCOMPARE(textOf(screen, "noteText"), QStringLiteral("Reloaded"));
        // Two requests are expected: one for the open and one for the refresh.
        QCOMPARE(s.requestsTo(path.toStdString()), size_t(2));
    }

    // Expected texts run in this order: title, status (empty when hidden), first field row start
    // and end, second row caption, second row start and end, and the note. Totals compare as
    // "caption=amount".
    void theQuoteDetails_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("totals");
        // The subtotal is the sum of item totals, 10.50 + 10.50 = 21. The tax is 10% of 21, giving
        // 2.1. The total shown is the record's own value, 23.1. With no discount field, the
        // discount shows "Rs." alone, and the absent note shows "-".
        QTest::newRow("estimate")
            << RouteHelper::estimateDetailsScreen << "estimates/3"
            << J("'status':'partially_accepted','company_name':'Crescent','estimate_value':'23.1','tax_percentage':'10', 'items':[{'title':'Desk','total':'10.50'},{'title':'Lamp','total':'10.50'}]")
            << QStringList{"Estimate #3", "Partially_accepted", "Crescent", "-", "Estimate Date", "", "-", "-"}
            << QStringList{"Subtotal=Rs.21", "Discount=Rs.", "Tax (10%)=Rs.2.1", "Total=Rs.23.1"};
        // With tax_percentage null, the tax row shows the 16 from tax_percentage2, and 16% of the
        // 1500 subtotal gives 240.0. The discount "0" shows as "Rs.0", and the total is the stored
        // 1740.
        QTest::newRow("proposal")
            << RouteHelper::proposalDetailsScreen << "proposals/3"
            << J("'status':'sent','project_title':'Fit-out','proposal_date':'2026-03-01','valid_until':'2026-04-01', 'note':'Valid a month','proposal_value':'1740','tax_percentage2':'16','tax_percentage':null, 'discount_amount':'0','items':[{'total':'1500'}]")
            << QStringList{"Proposal #3", "Sent", "", "Fit-out", "Proposal Date", "2026-03-01", "2026-04-01", "Valid a month"}
            << QStringList{"Subtotal=Rs.1500", "Discount=Rs.0", "Tax (16%)=Rs.240.0", "Total=Rs.1740"};
        // With no items the subtotal is Rs.0. No tax row appears without a tax percentage, and an
        // empty note stays empty rather than turning into "-".
        QTest::newRow("estimate without items") << RouteHelper::estimateDetailsScreen << "estimates/3" << J("'note':''")
                                                << QStringList{"Estimate #3", "", "", "-", "Estimate Date", "", "-", ""}
                                                << QStringList{"Subtotal=Rs.0", "Discount=Rs.", "Total=Rs."};
    }

    // The fields widget's labels are named by prefixing its own object name, so the lambda builds
    // each lookup name as that prefix plus the suffix.
    void theQuoteDetails()
    {
        QFETCH(QString, route);
        QFETCH(QString, path);
        QFETCH(QString, fields);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, totals);
        Screens s;
        auto *screen = s.openRecord<QuoteDetailsScreen>(route, path.toStdString(), QStringLiteral("3"), fields.toStdString());
        QVERIFY(screen);
        QCOMPARE(screen->showing(), CrmDetailsScreen::Showing::Page);
        const QString f = screen->fields()->objectName();
        auto text = [&](const QString &name) { return textOf(screen, (f + name).toLatin1().constData()); };
        // The status is read only when the header's status widget is visible within the screen.
        // Otherwise an empty string stands in, so a hidden status matches the "" in the expected
        // list.
        const QStringList texts{textOf(screen, "detailsTitle"),
                                screen->header()->status()->isVisibleTo(screen) ? textOf(screen, "detailsStatus") : QString(),
                                text("Value0Start"),
                                text("Value0End"),
                                text("Caption1Start"),
                                text("Value1Start"),
                                text("Value1End"),
                                textOf(screen, "noteText")};
        QCOMPARE(texts, shown);
        QCOMPARE(totalsOf(screen), totals);
    }

    // The pulls column says whether the details page has a refresh area. Only the contract page
    // does not.
    void aFailedLoadOfAnotherRecordShowsNoData_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("pulls");
        QTest::newRow("payment") << RouteHelper::paymentScreen << RouteHelper::paymentDetailsScreen << "payments" << true;
        QTest::newRow("estimate") << RouteHelper::estimateScreen << RouteHelper::estimateDetailsScreen << "estimates"
                                  << true;
        QTest::newRow("proposal") << RouteHelper::proposalScreen << RouteHelper::proposalDetailsScreen << "proposals"
                                  << true;
        QTest::newRow("contract") << RouteHelper::contractScreen << RouteHelper::contractDetailsScreen << "contracts"
                                  << false;
    }

    // The list, the details of one record, back, and the details of another whose load fails:
    // the controller still holds the first record, which must not show under the second's title.
    void aFailedLoadOfAnotherRecordShowsNoData()
    {
        QFETCH(QString, list);
        QFETCH(QString, route);
        QFETCH(QString, path);
        QFETCH(bool, pulls);
        Screens s;
        QVERIFY(s.open<CrmListScreen>(list));
        // Only the first record's path gets a good reply, so the first page can open fully.
        s.world.server.script(path.toStdString() + "/1", ok(J("{'id':'1','note':'First'}")));
        auto *first = s.open<CrmDetailsScreen>(route, QStringLiteral("1"));
        QVERIFY(first);
        QCOMPARE(first->showing(), CrmDetailsScreen::Showing::Page);
        // The refresh area's presence must match the row's pulls flag.
        QCOMPARE(bool(first->refreshArea()), pulls);
        QVERIFY(tk::nav().back());
        // The second record's path answers 404 with a failure body.
        s.world.server.script(path.toStdString() + "/2", testing::reply(404, J("{'success':false,'message':'Not found'}")));
        QVERIFY(tk::nav().push(route, QStringLiteral("2")));
        auto *second = qobject_cast<CrmDetailsScreen *>(tk::nav().currentPage());
        QVERIFY(second);
        // Right after the push, the new page must show its loader rather than the first record
        // still held by the controller.
        QCOMPARE(second->showing(), CrmDetailsScreen::Showing::Loader);
        QTRY_COMPARE(second->showing(), CrmDetailsScreen::Showing::NoData);
        QVERIFY(second->noData()->isVisible());
        // The no-data element may be pulled to retry exactly when the page has a refresh area.
        QCOMPARE(insideRefreshArea(second->noData()), pulls);
        QVERIFY(tk::nav().currentSnackBar());
    }

    // The contract details page shows its title, status and labelled lines, renders the HTML
    // content as text, and has no refresh area.
    void theContractDetails()
    {
        Screens s;
        s.world.server.script(
            "contracts/2",
            ok(J("{'id':'2','title':'Maintenance','status':'sent','contract_date':'2026-01-05','note':'Yearly', 'content':'<h2>Scope</h2><p>Monthly visits.</p><script>document.write(1)</script>'}")));
        auto *screen = s.open<ContractDetailsScreen>(RouteHelper::contractDetailsScreen, QStringLiteral("2"));
        QVERIFY(screen);
        QCOMPARE(screen->showing(), CrmDetailsScreen::Showing::Page);
        QVERIFY(!screen->refreshArea());
        QCOMPARE(screen->appBar()->title(), QStringLiteral("Contract Details"));
        QCOMPARE(textOf(screen, "detailsTitle"), QStringLiteral("Maintenance"));
        QCOMPARE(textOf(screen, "detailsStatus"), QStringLiteral("Sent"));
        QStringList lines;
        for (QLabel *line : screen->lines())
            lines << line->text();
        // Missing values keep their labels: the value shows "Rs." alone and the end date is empty
        // after its colon.
        QCOMPARE(lines, (QStringList{"Contract Value: Rs.", "Start Date: 2026-01-05", "End Date: ", "Note: Yearly"}));
        // Only the heading and paragraph text come through, on two lines. Nothing from the script
        // element appears.
        QCOMPARE(screen->content()->plainText(), QStringLiteral("Scope\nMonthly visits."));
        // The whole content shows: the view is as tall as its text.
        QTRY_VERIFY(screen->content()->height() > 0 &&
                    screen->content()->height() >= screen->content()->heightForWidth(screen->content()->width()));
    }
};

QTEST_MAIN(MoneyDocumentsTest)
#include "test_money_documents.moc"
