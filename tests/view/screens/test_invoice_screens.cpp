// The invoice list, its card and the invoice details page: what they show for the records the
// server sends, how they load, pull and open, and what a failed load leaves on screen.

#include "crm_fixture.h"

#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "core/utils/settings_keys.h"
#include "data/controller/invoice/invoice_controller.h"
#include "tk/json.h"
#include "tk/translations.h"
#include "tk/widgets/guarded_svg_picture.h"
#include "view/components/custom_loader.h"
#include "view/screens/invoice/invoice_card.h"
#include "view/screens/invoice/invoice_details_screen.h"
#include "view/screens/invoice/invoices_screen.h"

#include <QLabel>
#include <QScrollBar>

using crmtest::J;
using crmtest::ok;
using crmtest::Screens;
using crmtest::textsOf;

namespace {

// Wraps a comma-separated field list in braces and reads it as an Invoice through tk::json, so a
// data row names only the fields it tests. An empty string reads the object "{}".
Invoice invoiceOf(const std::string &fields)
{
    return tk::json::read<Invoice>(tk::json::parse("{" + fields + "}"));
}

// Builds a JSON array of count invoices numbered from, from+1 and so on. Each has id N, display_id
// "INV-N", invoice_total "100" and status "2". For example, invoices(2) holds ids 1 and 2, and a
// count of 0 gives "[]".
std::string invoices(int count, int from = 1)
{
    std::string rows;
    for (int i = from; i < from + count; ++i) {
        // The comma goes only between objects, so the array stays valid JSON for any count.
        if (!rows.empty())
            rows += ",";
        const std::string id = std::to_string(i);
        rows += J("{'id':'") + id + J("','display_id':'INV-") + id + J("','invoice_total':'100','status':'2'}");
    }
    return "[" + rows + "]";
}

// Flattens the shown totals into "caption=amount" strings, so a whole totals block compares as one
// QStringList against a data row, in the order it is shown.
QStringList totalsOf(InvoiceDetailsScreen *screen)
{
    QStringList rows;
    for (const auto &[caption, amount] : screen->totals()->shown())
        rows << caption + QLatin1Char('=') + amount;
    return rows;
}

// Finds a descendant by object name. Qt's findChild returns null when no descendant has that name.
// W defaults to QWidget for checks that only need visibility.
template <class W = QWidget>
W *child(QWidget *root, const QString &name)
{
    return root->findChild<W *>(name);
}

} // namespace

// Each private slot is a Qt Test function. A slot ending in _data supplies the rows that QFETCH
// reads in the slot of the same name.
class InvoiceScreensTest : public QObject {
    Q_OBJECT
private slots:
    // Runs after every test function. A language table added by one test would otherwise change
    // the texts expected by the next.
    void cleanup() { tk::Translations::instance().clear(); }

    // Each row gives the record's fields, the currency text, the six card texts in order and the
    // colour of the card's edge. Texts are display id, currency plus total, project or else note,
    // status, company and due date. In "every field", the project wins over the note. Status "2"
    // gives a green edge, "1" red, and every other row here blue.
    void theCardShowsTheInvoice_data()
    {
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QColor>("edge");
        const QColor blue = ColorResources::statusBlue, green = ColorResources::statusGreen;
        QTest::newRow("every field")
            << J("'id':'7','display_id':'INV-2026-0007','invoice_total':'1500.50','project_title':'Shop fit-out', 'note':'Thanks','status':'partially_paid','company_name':'Crescent','due_date':'2026-02-01'")
            << "Rs."
            << QStringList{"INV-2026-0007", "Rs.1500.50", "Shop fit-out", "Partially paid", "Crescent", "2026-02-01"}
            << blue;
        // Only the status is given, yet the second text is the currency alone. The currency is put
        // before the total even when the total is missing.
        QTest::newRow("capitals") << J("'status':'OVERDUE'") << "Rs." << QStringList{"", "Rs.", "", "Overdue", "", ""}
                                  << blue;
        // Status "2" is shown as it is; only the edge colour tells it apart.
        QTest::newRow("status 2 in green")
            << J("'status':'2'") << "Rs." << QStringList{"", "Rs.", "", "2", "", ""} << green;
        // With an empty currency and no total, the second text is empty, so it drops out of the
        // accessible text.
        QTest::newRow("status 1 in red")
            << J("'status':'1'") << "" << QStringList{"", "", "", "1", "", ""} << ColorResources::statusRed;
        // The note takes the third place when there is no project. With an empty currency, the
        // total "90" shows bare.
        QTest::newRow("the note without a project")
            << J("'note':'Paid by cheque','invoice_total':'90'") << ""
            << QStringList{"", "90", "Paid by cheque", "", "", ""} << blue;
        QTest::newRow("neither project nor note") << J("'invoice_total':'90'") << "Rs."
                                                  << QStringList{"", "Rs.90", "", "", "", ""} << blue;
        // JSON numbers are read as text: 1500.5 shows as "1500.5" and 17 as "17".
        QTest::newRow("a number from the server") << J("'invoice_total':1500.5,'display_id':17") << "Rs."
                                                  << QStringList{"17", "Rs.1500.5", "", "", "", ""} << blue;
        // Pins how a mixed status is shown: the two blanks stay, the underscore becomes a space,
        // and the letters come out as "Not  Yet sent".
        QTest::newRow("two blanks and an underscore")
            << J("'status':'not  yet_SENT'") << "" << QStringList{"", "", "", "Not  Yet sent", "", ""} << blue;
    }

    // Builds the card straight from InvoiceCard::contentOf with no screen. It checks the texts,
    // the edge and that the accessible text is the non-empty texts joined by ", ". For example,
    // the "capitals" row reads "Rs., Overdue".
    void theCardShowsTheInvoice()
    {
        QFETCH(QString, fields);
        QFETCH(QString, currency);
        QFETCH(QStringList, texts);
        QFETCH(QColor, edge);
        const RecordCard card = InvoiceCard::contentOf(invoiceOf(fields.toStdString()), currency);
        QCOMPARE(textsOf(card), texts);
        QCOMPARE(card.edge, edge);
        // Empty texts are left out of the accessible text, so they are removed before joining.
        QStringList shown = texts;
        shown.removeAll(QString());
        QCOMPARE(card.accessibleText(), shown.join(QStringLiteral(", ")));
    }

    // The table is added under "fr_US" while the language set is "fr", and the translation is
    // still used. The translated "payée_ENTIÈREMENT" comes out as "Payée entièrement". Translating
    // the raw "fully_paid" key has to come first, because the capitalised form would not match it.
    void theStatusIsTranslatedBeforeItIsCapitalised()
    {
        tk::Translations::instance().addTable(QStringLiteral("fr_US"), {{QStringLiteral("fully_paid"), QStringLiteral("payée_ENTIÈREMENT")}});
        tk::Translations::instance().setLanguage(QStringLiteral("fr"));
        const RecordCard card = InvoiceCard::contentOf(invoiceOf(J("'status':'fully_paid'")), QString());
        // Index 3 is the status text in the card's order.
        QCOMPARE(textsOf(card).at(3), QStringLiteral("Payée entièrement"));
    }

    // Right after the push the screen shows the Loader, before the scripted reply is handled.
    // QTRY_COMPARE then polls until the list replaces it.
    void theListShowsTheLoaderThenTheCards()
    {
        Screens s;
        s.world.server.script("invoices", ok(invoices(3), 200));
        tk::nav().push(RouteHelper::invoiceScreen);
        auto *screen = qobject_cast<InvoicesScreen *>(tk::nav().currentPage());
        QVERIFY(screen);
        QCOMPARE(screen->showing(), CrmListScreen::Showing::Loader);
        QTRY_COMPARE(screen->showing(), CrmListScreen::Showing::List);
        QCOMPARE(screen->list()->model()->rowCount(), 3);
        // Row 1 is the second invoice. With no project, note, company or due date, its accessible
        // text has only id, currency plus total, and status.
        QCOMPARE(screen->list()->model()->index(1, 0).data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("INV-2, Rs.100, 2"));
        // Opening the screen sends one request, not one per state change.
        QCOMPARE(s.requestsTo("invoices"), size_t(1));
    }

    // The list holds its rows by their texts and makes each card when it is drawn or read:
    // every card, its accessible text and the id it opens are those of the invoice as its
    // record reads it.
    void eachCardIsThatOfItsInvoice()
    {
        Screens s;
        // The rows mix string and number ids, nulls, values of the wrong type, a record with no
        // id, an unknown nested field and a repeated display_id key. These cover the ways a record
        // can be read.
        const std::string rows =
            J("[{'id':'7','display_id':'INV-7','invoice_total':'1500.50','project_title':'Fit-out','status':'partially_paid','company_name':'Crescent','due_date':'2026-02-01'},").text +
            J("{'id':8,'display_id':17,'invoice_total':1500.00,'note':'Zo\\u00eb','status':null,'project_title':null},").text +
            J("{'display_id':'no id','note':'','company_name':true,'due_date':[1,2]},").text +
            J("{'id':'9','x':{'nested':[1]},'display_id':'INV-9','display_id':'INV-9b'}]");
        s.world.server.script("invoices", ok(rows));
        auto *screen = s.open<InvoicesScreen>(RouteHelper::invoiceScreen);
        QVERIFY(screen);
        const QAbstractItemModel *model = screen->list()->model();
        // The same text is parsed again, so each expected card comes from InvoiceCard::contentOf
        // on the very record the list got.
        const boost::json::array sent = tk::json::parse(rows).as_array();
        QCOMPARE(model->rowCount(), int(sent.size()));
        for (int row = 0; row < model->rowCount(); ++row) {
            const Invoice invoice = tk::json::read<Invoice>(sent[size_t(row)]);
            const RecordCard card = InvoiceCard::contentOf(invoice, QStringLiteral("Rs."));
            const QModelIndex index = model->index(row, 0);
            QCOMPARE(screen->list()->cards()->card(row).accessibleText(), card.accessibleText());
            QCOMPARE(textsOf(screen->list()->cards()->card(row)), textsOf(card));
            QCOMPARE(index.data(Qt::AccessibleTextRole).toString(), card.accessibleText());
            QCOMPARE(index.data(Qt::DisplayRole).toString(), card.accessibleText());
            // A record without an id gives an empty id role; row 2 here has none.
            QCOMPARE(index.data(RecordCardModel::IdRole).toString(), invoice.id.value_or(QString()));
        }
        QCOMPARE(model->index(1, 0).data(Qt::DisplayRole).toString(), QStringLiteral("17, Rs.1500.0, Zo\u00eb"));
        // Of the repeated display_id keys, the later "INV-9b" is the one shown. With no total, the
        // card shows the currency alone.
        QCOMPARE(model->index(3, 0).data(Qt::DisplayRole).toString(), QStringLiteral("INV-9b, Rs."));
    }

    // A card is made the first time its row is painted and kept for it: a row painted again
    // paints the card it has, and rows never shown have none.
    void aCardIsMadeWhenItsRowIsFirstPaintedAndKept()
    {
        Screens s;
        // A thousand rows make the list far taller than the viewport, so most rows are never
        // painted at the top.
        s.world.server.script("invoices", ok(invoices(1000)));
        auto *screen = s.open<InvoicesScreen>(RouteHelper::invoiceScreen);
        QVERIFY(screen);
        RecordCardList *list = screen->list();
        RecordCardModel *cards = list->cards();
        // repaint() paints at once instead of queueing, so the cards for the visible rows exist
        // before they are counted.
        list->viewport()->repaint();
        const int rowHeight = list->visualRect(cards->index(0)).height();
        QVERIFY(rowHeight > 0);
        // This is the number of rows that fit, plus two for rows cut at the edges. For example, a
        // viewport 600 high with rows 100 high allows 8.
        const std::size_t onScreen = std::size_t(list->viewport()->height() / rowHeight + 2);
        const std::size_t madeAtTop = cards->cardsMade();
        QVERIFY(madeAtTop > 0);
        QVERIFY2(madeAtTop <= onScreen, qPrintable(QString::number(madeAtTop)));
        // The card's address is kept so that later checks can tell the same card from a new one
        // with equal content.
        const RecordCard *first = &cards->card(0);
        for (int i = 0; i < 3; ++i)
            list->viewport()->repaint();
        // Painting the same rows again makes no new cards.
        QCOMPARE(cards->cardsMade(), madeAtTop);
        QCOMPARE(&cards->card(0), first);

        // Jumping to the bottom paints only the last rows. The count may grow by at most one
        // screenful, not by the 990 or so rows in between.
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        list->viewport()->repaint();
        QVERIFY(cards->cardsMade() > madeAtTop);
        QVERIFY(cards->cardsMade() <= madeAtTop + onScreen);
        // Row 999 is the thousandth invoice, so its id and display id use 1000.
        QCOMPARE(cards->card(999).accessibleText(), QStringLiteral("INV-1000, Rs.100, 2"));
        // Back at the top, the first cards are those made before.
        list->verticalScrollBar()->setValue(0);
        list->viewport()->repaint();
        QCOMPARE(&cards->card(0), first);
    }

    // What a card shows is made again when what it is made of changes, and the list shows it.
    void aReloadALanguageOrAThemeShowsNewTexts_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("a reload") << "reload";
        QTest::newRow("another language") << "language";
        QTest::newRow("another theme") << "theme";
        QTest::newRow("another currency") << "currency";
    }
    void aReloadALanguageOrAThemeShowsNewTexts()
    {
        QFETCH(QString, change);
        // The theme in use is saved so it can be put back at the end, after the "theme" row flips
        // it.
        const bool dark = AppTheme::isDark();
        Screens s;
        // One invoice with a translatable status and a note, so every kind of change has a text or
        // colour to alter.
        s.world.server.script("invoices", ok(J("[{'id':'1','display_id':'INV-1','invoice_total':'100','status':'fully_paid','note':'Fit-out'}]")));
        auto *screen = s.open<InvoicesScreen>(RouteHelper::invoiceScreen);
        QVERIFY(screen);
        RecordCardList *list = screen->list();
        list->viewport()->repaint();
        const QString before = list->model()->index(0, 0).data(Qt::AccessibleTextRole).toString();
        QCOMPARE(before, QStringLiteral("INV-1, Rs.100, Fit-out, Fully paid"));
        // Row 2 of the card holds the note; its colour is the value the theme row expects to
        // change.
        const QColor noteBefore = list->cards()->card(0).rows[2].start.color;
        // A grab of what is painted now, compared at the end to show the list drew a new card.
        const QImage pictureBefore = list->viewport()->grab().toImage();

        QString after = before;
        // A new reply is scripted and the data is reloaded through the controller from
        // crm::registerChain. QCoro::waitFor blocks until initialData finishes.
        if (change == "reload") {
            s.world.server.script("invoices", ok(J("[{'id':'1','display_id':'INV-1b','invoice_total':'250','status':'fully_paid','note':'Fit-out'}]")));
            auto *controller = crm::registerChain<InvoiceRepo, InvoiceController>();
            QCoro::waitFor(controller->initialData(false));
            after = QStringLiteral("INV-1b, Rs.250, Fit-out, Fully paid");
        } else if (change == "language") {
            // The same "fr_US" table is used with language "fr", as in the card test above, so
            // only the status text changes.
            tk::Translations::instance().addTable(QStringLiteral("fr_US"), {{QStringLiteral("fully_paid"), QStringLiteral("payée")}});
            tk::Translations::instance().setLanguage(QStringLiteral("fr"));
            after = QStringLiteral("INV-1, Rs.100, Fit-out, Payée");
        } else if (change == "theme") {
            // The theme leaves every text as it was, so after stays equal to before. Only the note
            // colour is checked for this row.
            AppTheme::apply(!dark);
        } else {
            // The currency is read when the data loads, so the store key is set first and then a
            // reload runs. The trailing space in "PKR " gives "PKR 100".
            s.world.store->setString(SettingsKeys::currencySymbol, QStringLiteral("PKR "));
            auto *controller = crm::registerChain<InvoiceRepo, InvoiceController>();
            QCoro::waitFor(controller->initialData(false));
            after = QStringLiteral("INV-1, PKR 100, Fit-out, Fully paid");
        }
        // The new texts may arrive through queued events, so the comparison polls.
        QTRY_COMPARE(list->model()->index(0, 0).data(Qt::AccessibleTextRole).toString(), after);
        QCOMPARE(list->cards()->card(0).accessibleText(), after);
        if (change == "theme")
            QCOMPARE_NE(list->cards()->card(0).rows[2].start.color, noteBefore);
        // And the list paints the new card, not the one it kept.
        list->viewport()->repaint();
        QVERIFY(list->viewport()->grab().toImage() != pictureBefore);
        AppTheme::apply(dark);
    }

    // None of these bodies gives rows to show: an empty list, success false even with rows, no
    // data key, and a body that is not JSON.
    void repliesWithoutRowsShowTheNoDataElement_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("an empty list") << QByteArray(J("{'success':true,'data':[]}"));
        QTest::newRow("success false with rows") << QByteArray::fromStdString(J("{'success':false,'data':") + invoices(2) + "}");
        QTest::newRow("no data") << QByteArray(J("{'success':true}"));
        QTest::newRow("not JSON") << QByteArray("<html>down</html>");
    }

    void repliesWithoutRowsShowTheNoDataElement()
    {
        QFETCH(QByteArray, body);
        Screens s;
        // testing::reply sends the body exactly as given, so the non-JSON row reaches the parser
        // unchanged.
        s.world.server.script("invoices", testing::reply(200, body.toStdString()));
        auto *screen = s.open<InvoicesScreen>(RouteHelper::invoiceScreen);
        QVERIFY(screen);
        QCOMPARE(screen->showing(), CrmListScreen::Showing::NoData);
        QVERIFY(screen->noData()->isVisible());
        QCOMPARE(screen->noData()->shownText(), QStringLiteral("Sorry! there are no data to show"));
    }

    void theEmptyListPullsToReload()
    {
        Screens s;
        s.world.server.script("invoices", ok("[]"), false);
        auto *screen = s.open<InvoicesScreen>(RouteHelper::invoiceScreen);
        // The no-data state has its own refresh area, which must exist for the pull below.
        QVERIFY(screen && screen->noDataRefreshArea());
        // The first script is cleared, so the reload gets the two-row reply and not the empty one.
        s.world.server.clearScripts();
        s.world.server.script("invoices", ok(invoices(2), 300));
        QWidget *area = screen->noDataRefreshArea()->content()->viewport();
        // A downward drag of 240 pixels on the refresh area's viewport starts a pull, as a finger
        // would.
        testing::drag(area, QPoint(100, 20), QPoint(100, 260));
        QTRY_VERIFY(screen->noDataRefreshArea()->isRefreshing());
        // No loader covers the list while it reloads.
        QCOMPARE(screen->showing(), CrmListScreen::Showing::NoData);
        QTRY_COMPARE(screen->showing(), CrmListScreen::Showing::List);
        // Two requests: the first load and the pull.
        QCOMPARE(s.requestsTo("invoices"), size_t(2));
        QCOMPARE(screen->list()->model()->rowCount(), 2);
    }

    void aPullKeepsTheCardsWhileItReloads()
    {
        Screens s;
        // No reply is scripted before opening, yet the test expects a list, whose row count is
        // kept for the end.
        auto *screen = s.open<InvoicesScreen>(RouteHelper::invoiceScreen);
        QVERIFY(screen);
        QCOMPARE(screen->showing(), CrmListScreen::Showing::List);
        const int rows = screen->list()->model()->rowCount();
        // The reload gets a 500 reply, so the cards seen after it are the ones from before.
        s.world.server.script("invoices", testing::reply(500, "", 1));
        // refresh() starts the reload without a drag. The list stays up rather than giving way to
        // the Loader.
        screen->refreshArea()->refresh();
        QCOMPARE(screen->showing(), CrmListScreen::Showing::List);
        QTRY_VERIFY(!screen->refreshArea()->isRefreshing());
        // A failed reload keeps the cards.
        QCOMPARE(screen->showing(), CrmListScreen::Showing::List);
        QCOMPARE(screen->list()->model()->rowCount(), rows);
        // Two requests: the first load and the failed reload.
        QCOMPARE(s.requestsTo("invoices"), size_t(2));
    }

    // A large organisation's list, larger than the 64 MiB that once capped every reply, shows
    // whole: every row, the last one as sent.
    void aListLargerThanTheOldCapShows()
    {
        Screens s;
        // This is 64 MiB in bytes; the body is grown until it passes this size.
        const std::size_t oldCap = std::size_t(64) * 1024 * 1024;
        // A 900-byte note makes each row about a thousand bytes, so roughly 68 thousand rows pass
        // the size.
        const std::string note(900, 'n');
        std::string body = J("{'success':true,'message':'Invoices','data':[");
        // The reserve covers the whole body plus the last row and the closing, so the string does
        // not keep reallocating while it grows.
        body.reserve(oldCap + 4096);
        int count = 0;
        // The loop uses <=, so it stops only after the body is strictly larger than oldCap.
        while (body.size() <= oldCap) {
            const std::string id = std::to_string(++count);
            // Only the first row has no leading comma.
            body += (count > 1 ? ",{\"id\":\"" : "{\"id\":\"") + id + "\",\"display_id\":\"INV-" + id +
                    "\",\"invoice_total\":\"1500.00\",\"status\":\"2\",\"note\":\"" + note + "\"}";
        }
        body += "]}";
        // The body is moved, so the tens of megabytes are not copied again.
        s.world.server.script("invoices", testing::reply(200, std::move(body)));
        tk::nav().push(RouteHelper::invoiceScreen);
        auto *screen = qobject_cast<InvoicesScreen *>(tk::nav().currentPage());
        QVERIFY(screen);
        // Parsing and building this many rows can take a long time, so the wait is raised to 60
        // seconds.
        QTRY_COMPARE_WITH_TIMEOUT(screen->showing(), CrmListScreen::Showing::List, 60000);
        const QAbstractItemModel *model = screen->list()->model();
        QCOMPARE(model->rowCount(), count);
        const QModelIndex last = model->index(count - 1, 0);
        // The last row's id equals count, which shows no row was cut off at the end.
        QCOMPARE(last.data(RecordCardModel::IdRole).toString(), QString::number(count));
        // The note follows the total, so only the start of the text is compared.
        QVERIFY(last.data(Qt::AccessibleTextRole).toString().startsWith(QStringLiteral("INV-%1, Rs.1500.00, ").arg(count)));
    }

    void aCardOpensItsInvoiceAndTheListStaysAsItWas()
    {
        Screens s(QSize(700, 900));
        // Sixty rows give room to scroll halfway.
        s.world.server.script("invoices", ok(invoices(60)));
        auto *screen = s.open<InvoicesScreen>(RouteHelper::invoiceScreen);
        QVERIFY(screen);
        RecordCardList *list = screen->list();
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() / 2);
        crmtest::settle();
        // The scroll value is read back after it settles; it is the value the list must still have
        // after returning from the details page.
        const int scrolled = list->verticalScrollBar()->value();
        // The card under the viewport's centre is the one that is opened.
        const QModelIndex target = list->indexAt(QPoint(list->viewport()->width() / 2, list->viewport()->height() / 2));
        QVERIFY(target.isValid());
        const QString id = target.data(RecordCardModel::IdRole).toString();
        // The click lands in the middle of the card's drawn rect, so it hits the card itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->cardRect(target.row()).center());
        QTRY_COMPARE(tk::nav().current(), RouteHelper::invoiceDetailsScreen);
        QCOMPARE(tk::nav().currentArgument().toString(), id);
        auto *details = qobject_cast<InvoiceDetailsScreen *>(tk::nav().currentPage());
        // The details load is let finish, so going back does not cut a request short.
        QTRY_VERIFY(!details->controller()->isLoading);

        tk::nav().back();
        QCOMPARE(tk::nav().currentPage(), screen);
        crmtest::settle();
        QCOMPARE(screen->showing(), CrmListScreen::Showing::List);
        // The same scroll value and a single request show the list page was kept, not rebuilt and
        // reloaded.
        QCOMPARE(list->verticalScrollBar()->value(), scrolled);
        QCOMPARE(s.requestsTo("invoices"), size_t(1));
    }

    void theKeyboardOpensTheCurrentCard()
    {
        Screens s;
        // The first record has no id, so its card must not open anything.
        s.world.server.script("invoices", ok(J("[{'display_id':'no id'},{'id':'12','display_id':'INV-12'}]")));
        auto *screen = s.open<InvoicesScreen>(RouteHelper::invoiceScreen);
        QVERIFY(screen);
        RecordCardList *list = screen->list();
        list->setFocus();
        list->setCurrentIndex(list->model()->index(0, 0));
        // Return and Space on the card without an id leave the route unchanged.
        QTest::keyClick(list, Qt::Key_Return);
        QTest::keyClick(list, Qt::Key_Space);
        QCOMPARE(tk::nav().current(), RouteHelper::invoiceScreen);
        // Down moves to the card with id 12, and Space opens its details with that id as the
        // argument.
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Space);
        QCOMPARE(tk::nav().current(), RouteHelper::invoiceDetailsScreen);
        QCOMPARE(tk::nav().currentArgument().toString(), QStringLiteral("12"));
    }

    // Desk 1000 plus Chair 500 gives the subtotal 1500 from the item totals, not from
    // invoice_value; the overpaid row has value 400 yet subtotal 1500. Discount shows "Rs." when
    // the field is missing. With payment_received given, Total Paid and Balance Due (value minus
    // paid) replace Total. So 1500 − 400 = 1100 and 400 − 1500 = −1100.
    void theDetailsTotals_data()
    {
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QStringList>("rows");
        const QString items = J("'items':[{'title':'Desk','total':'1000'},{'title':'Chair','total':'500'}]");
        QTest::newRow("without payments")
            << items + J(",'invoice_value':'1500','discount_amount':'0'")
            << QStringList{"Subtotal=Rs.1500", "Discount=Rs.0", "Total=Rs.1500"};
        QTest::newRow("a balance due")
            << items + J(",'invoice_value':'1500','payment_received':'400'")
            << QStringList{"Subtotal=Rs.1500", "Discount=Rs.", "Total Paid=Rs.400", "Balance Due=Rs.1100"};
        QTest::newRow("nothing paid yet")
            << items + J(",'invoice_value':'1500','payment_received':'0'")
            << QStringList{"Subtotal=Rs.1500", "Discount=Rs.", "Total Paid=Rs.0", "Balance Due=Rs.1500"};
        QTest::newRow("overpaid") << items + J(",'invoice_value':'400','payment_received':'1500'")
                                  << QStringList{"Subtotal=Rs.1500", "Discount=Rs.", "Total Paid=Rs.1500",
                                                 "Balance Due=Rs.-1100"};
        // The balance takes the form of the value: "1500.00" less 400 shows "1100.00".
        QTest::newRow("amounts written with decimals")
            << items + J(",'invoice_value':'1500.00','payment_received':400")
            << QStringList{"Subtotal=Rs.1500", "Discount=Rs.", "Total Paid=Rs.400", "Balance Due=Rs.1100.00"};
        // Without a readable value no balance can be worked out, so "-" is shown.
        QTest::newRow("paid, without a value")
            << items + J(",'payment_received':'400'")
            << QStringList{"Subtotal=Rs.1500", "Discount=Rs.", "Total Paid=Rs.400", "Balance Due=-"};
        QTest::newRow("paid, with a value that is no number")
            << items + J(",'invoice_value':'Rs. 1,500','payment_received':'400'")
            << QStringList{"Subtotal=Rs.1500", "Discount=Rs.", "Total Paid=Rs.400", "Balance Due=-"};
        // Each tax is subtotal times percent over 100: 21 at 10% is 2.1, shown exactly, with Total
        // taken from invoice_value. Likewise 1234 × 16 / 100 is 197.44, and 1500 at 16% is
        // "240.0". Total shows the currency alone when no value is sent.
        QTest::newRow("exact line totals and their tax")
            << J("'items':[{'total':'10.50'},{'total':'10.50'}],'tax_percentage':'10','invoice_value':'23.1'")
            << QStringList{"Subtotal=Rs.21", "Discount=Rs.", "Tax (10%)=Rs.2.1", "Total=Rs.23.1"};
        QTest::newRow("tax on 1234 at 16")
            << J("'items':[{'total':'1234'}],'tax_percentage':'16'")
            << QStringList{"Subtotal=Rs.1234", "Discount=Rs.", "Tax (16%)=Rs.197.44", "Total=Rs."};
        QTest::newRow("a tax of 0") << J("'items':[{'total':'1500'}],'tax_percentage':'0'")
                                    << QStringList{"Subtotal=Rs.1500", "Discount=Rs.", "Tax (0%)=Rs.0.0", "Total=Rs."};
        QTest::newRow("a percentage with a fraction")
            << J("'items':[{'total':'1000'}],'tax_percentage':'7.5'")
            << QStringList{"Subtotal=Rs.1000", "Discount=Rs.", "Tax (7.5%)=Rs.75.0", "Total=Rs."};
        QTest::newRow("both taxes")
            << J("'items':[{'total':'1500'}],'tax_percentage':'16','tax_percentage2':'2','tax_percentage3':'5'")
            << QStringList{"Subtotal=Rs.1500", "Discount=Rs.", "Tax (16%)=Rs.240.0", "Tax (2%)=Rs.30.0", "Total=Rs."};
        // Only the first two percentages are shown; tax_percentage3 never makes a row.
        QTest::newRow("only the second tax, never the third")
            << J("'items':[{'total':'1500'}],'tax_percentage2':'2','tax_percentage3':'5'")
            << QStringList{"Subtotal=Rs.1500", "Discount=Rs.", "Tax (2%)=Rs.30.0", "Total=Rs."};
        // With no items the subtotal is 0.
        QTest::newRow("no items") << J("'invoice_value':'0'")
                                  << QStringList{"Subtotal=Rs.0", "Discount=Rs.", "Total=Rs.0"};
    }

    void theDetailsTotals()
    {
        QFETCH(QString, fields);
        QFETCH(QStringList, rows);
        Screens s;
        // Opens the details page for id 7, with the row's fields as the record served at
        // invoices/7.
        auto *screen = s.openRecord<InvoiceDetailsScreen>(RouteHelper::invoiceDetailsScreen, "invoices/7",
                                                          QStringLiteral("7"), fields.toStdString());
        QVERIFY(screen);
        QCOMPARE(screen->showing(), CrmDetailsScreen::Showing::Page);
        QCOMPARE(totalsOf(screen), rows);
    }

    void theDetailsPage()
    {
        Screens s;
        s.world.server.script(
            "invoices/9",
            ok(J("{'id':'9','display_id':'INV-9','status':'not_paid','company_name':'Crescent','bill_date':'2026-01-02', 'items':[{'title':'Desk','quantity':'2','unit_type':'pcs','rate':'500','total':'1000'}], 'payments':[{'note':'Advance','amount':'300','payment_method_title':'Cash','created_at':'2024-03-05 14:30:00'}, {'note':'Rest','amount':'700','created_at':'not a date'}]}")));
        auto *screen = s.open<InvoiceDetailsScreen>(RouteHelper::invoiceDetailsScreen, QStringLiteral("9"));
        QVERIFY(screen);
        QCOMPARE(child<QLabel>(screen, "detailsTitle")->text(), QStringLiteral("INV-9"));
        QCOMPARE(child<QLabel>(screen, "detailsStatus")->text(), QStringLiteral("Not paid"));
        // Value row 0 has company and a missing end field shown as "-". Row 1 has the bill date
        // and another "-".
        QCOMPARE(child<QLabel>(screen, "invoiceFieldsValue0Start")->text(), QStringLiteral("Crescent"));
        QCOMPARE(child<QLabel>(screen, "invoiceFieldsValue0End")->text(), QStringLiteral("-"));
        QCOMPARE(child<QLabel>(screen, "invoiceFieldsValue1Start")->text(), QStringLiteral("2026-01-02"));
        QCOMPARE(child<QLabel>(screen, "invoiceFieldsValue1End")->text(), QStringLiteral("-"));
        QCOMPARE(screen->payments().size(), 2);
        // The date-time "2024-03-05 14:30:00" is shown as the day only, "05 Mar 2024".
        QCOMPARE(child<QLabel>(screen->payments()[0], "paymentDate")->text(), QStringLiteral("05 Mar 2024"));
        QCOMPARE(child<QLabel>(screen->payments()[0], "paymentAmount")->text(), QStringLiteral("Rs.300"));
        // "not a date" and a missing method leave the labels empty rather than "-".
        QCOMPARE(child<QLabel>(screen->payments()[1], "paymentDate")->text(), QString());
        QCOMPARE(child<QLabel>(screen->payments()[1], "paymentMethod")->text(), QString());
        // A missing note shows "-".
        QCOMPARE(child<QLabel>(screen, "noteText")->text(), QStringLiteral("-"));
        // With no invoice number, the fiscal block stays hidden.
        QVERIFY(!screen->fiscalBlock()->isVisibleTo(screen));
    }

    void anInvoiceWithoutItemsOrPaymentsStillShows()
    {
        Screens s;
        s.world.server.script("invoices/4", ok(J("{'id':'4','note':'Quiet month'}")));
        auto *screen = s.open<InvoiceDetailsScreen>(RouteHelper::invoiceDetailsScreen, QStringLiteral("4"));
        QVERIFY(screen);
        QCOMPARE(screen->showing(), CrmDetailsScreen::Showing::Page);
        QVERIFY(screen->payments().isEmpty());
        // The payments heading and card stay visible with an empty list of payments.
        QVERIFY(child(screen, "paymentsHeading")->isVisible());
        QVERIFY(child(screen, "paymentsCard")->isVisible());
        QVERIFY(child<LineItemsCard>(screen, "lineItemsCard")->items().isEmpty());
        QCOMPARE(child<QLabel>(screen, "noteText")->text(), QStringLiteral("Quiet month"));
    }

    void theFiscalBlock_data()
    {
        QTest::addColumn<QString>("fields");
        // block is whether the fiscal block shows, qr whether the QR and its hint show, and drawn
        // whether the QR picture was actually drawn.
        QTest::addColumn<bool>("block");
        QTest::addColumn<bool>("qr");
        QTest::addColumn<bool>("drawn");
        // Single-quoted attributes keep the documents plain inside the JSON texts.
        const QString svg = QStringLiteral(
            "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 4 4'><rect width='2' height='2'/></svg>");
        const QString external =
            QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg'><use href='http://127.0.0.1:1/qr.svg#a'/></svg>");
        // The svg is appended after J, so its single-quoted attributes stay as they are and the
        // value is closed with a literal double quote. Without a number, the block stays hidden
        // even with a QR.
        QTest::newRow("no number") << J("'fbr_qr_svg':'") + svg + "\"" << false << false << false;
        QTest::newRow("an empty number") << J("'fbr_invoice_number':'','fbr_qr_svg':'") + svg + "\"" << false << false
                                         << false;
        // A number alone shows the block, but no QR or hint.
        QTest::newRow("a number without QR") << J("'fbr_invoice_number':'118204260101004100'") << true << false << false;
        QTest::newRow("an empty QR") << J("'fbr_invoice_number':'118204260101004100','fbr_qr_svg':''") << true << false
                                     << false;
        QTest::newRow("number and QR") << J("'fbr_invoice_number':'118204260101004100','fbr_qr_svg':'") + svg + "\""
                                       << true << true << true;
        // A document that refers to an outside address is shown as a QR but not drawn.
        QTest::newRow("a QR that refers outside")
            << J("'fbr_invoice_number':'118204260101004100','fbr_qr_svg':'") + external + "\"" << true << true << false;
    }

    void theFiscalBlock()
    {
        QFETCH(QString, fields);
        QFETCH(bool, block);
        QFETCH(bool, qr);
        QFETCH(bool, drawn);
        Screens s;
        auto *screen = s.openRecord<InvoiceDetailsScreen>(RouteHelper::invoiceDetailsScreen, "invoices/5",
                                                          QStringLiteral("5"), J("'note':'Counter sale',") + fields.toStdString());
        QVERIFY(screen);
        // The page shows whatever the QR code holds.
        QCOMPARE(child<QLabel>(screen, "noteText")->text(), QStringLiteral("Counter sale"));
        FiscalInvoiceBlock *fiscal = screen->fiscalBlock();
        QCOMPARE(fiscal->isVisibleTo(screen), block);
        // A hidden block has nothing further to check.
        if (!block)
            return;
        QCOMPARE(child<QLabel>(fiscal, "fiscalUsin")->text(), QStringLiteral("FBR USIN: 118204260101004100"));
        QCOMPARE(child<QLabel>(fiscal, "fiscalTitle")->text(), QStringLiteral("FBR Tier-1 Fiscal Invoice"));
        QCOMPARE(fiscal->qrCode()->isVisibleTo(screen), qr);
        QCOMPARE(child(fiscal, "fiscalHint")->isVisibleTo(screen), qr);
        QCOMPARE(fiscal->qrCode()->isDrawn(), drawn);
        // The QR keeps one size, 140 by 140, whether or not it is drawn.
        QCOMPARE(fiscal->qrCode()->size(), QSize(140, 140));
    }

    void theFiscalTextsAreNotTranslated()
    {
        Screens s;
        // Subtotal is in the same table, so its translation shows the table is in use while the
        // fiscal texts stay in English.
        tk::Translations::instance().addTable(QStringLiteral("fr_US"),
                                              {{QStringLiteral("FBR Tier-1 Fiscal Invoice"), QStringLiteral("X")},
                                               {QStringLiteral("Verify via FBR Tax Asaan Mobile App"), QStringLiteral("Y")},
                                               {QStringLiteral("Subtotal"), QStringLiteral("Sous-total")}});
        tk::Translations::instance().setLanguage(QStringLiteral("fr"));
        // The minimal "<svg/>" is enough for the QR and its hint to show.
        s.world.server.script("invoices/5", ok(J("{'id':'5','fbr_invoice_number':'1182','fbr_qr_svg':'<svg/>'}")));
        auto *screen = s.open<InvoiceDetailsScreen>(RouteHelper::invoiceDetailsScreen, QStringLiteral("5"));
        QVERIFY(screen);
        QCOMPARE(child<QLabel>(screen, "fiscalTitle")->text(), QStringLiteral("FBR Tier-1 Fiscal Invoice"));
        QCOMPARE(child<QLabel>(screen, "fiscalHint")->text(), QStringLiteral("Verify via FBR Tax Asaan Mobile App"));
        QCOMPARE(totalsOf(screen).first(), QStringLiteral("Sous-total=Rs.0"));
    }

    void aPullReloadsTheInvoiceWithoutTheLoader()
    {
        Screens s;
        // The first load uses whatever the fixture serves for invoices/1, since nothing is
        // scripted yet.
        auto *screen = s.open<InvoiceDetailsScreen>(RouteHelper::invoiceDetailsScreen, QStringLiteral("1"));
        QVERIFY(screen && screen->refreshArea());
        QCOMPARE(screen->showing(), CrmDetailsScreen::Showing::Page);
        s.world.server.script("invoices/1", ok(J("{'id':'1','display_id':'INV-REFRESHED'}"), 300));
        screen->refreshArea()->refresh();
        // The refresh keeps the page up, with no Loader.
        QCOMPARE(screen->showing(), CrmDetailsScreen::Showing::Page);
        QTRY_VERIFY(!screen->refreshArea()->isRefreshing());
        QCOMPARE(child<QLabel>(screen, "detailsTitle")->text(), QStringLiteral("INV-REFRESHED"));
        // Two requests: the first load and the pull.
        QCOMPARE(s.requestsTo("invoices/1"), size_t(2));
    }

    void aFailedLoadOfAnotherInvoiceShowsNoForeignRecord()
    {
        Screens s;
        // The list is opened first, so going back from invoice 1 lands on it and invoice 2 is
        // pushed from there.
        QVERIFY(s.open<InvoicesScreen>(RouteHelper::invoiceScreen));
        auto *first = s.open<InvoiceDetailsScreen>(RouteHelper::invoiceDetailsScreen, QStringLiteral("1"));
        QVERIFY(first);
        QCOMPARE(first->showing(), CrmDetailsScreen::Showing::Page);
        QVERIFY(tk::nav().back());
        // Invoice 2 gets a 500 reply carrying a message.
        s.world.server.script("invoices/2", testing::reply(500, J("{'success':false,'message':'Invoice store is down'}")));
        tk::nav().push(RouteHelper::invoiceDetailsScreen, QStringLiteral("2"));
        auto *second = qobject_cast<InvoiceDetailsScreen *>(tk::nav().currentPage());
        QVERIFY(second);
        // The loader first, though the controller still holds the first invoice.
        QCOMPARE(second->showing(), CrmDetailsScreen::Showing::Loader);
        // After the failure, the page shows the no-data element and an error snack bar, not
        // invoice 1's content.
        QTRY_COMPARE(second->showing(), CrmDetailsScreen::Showing::NoData);
        QVERIFY(second->noData()->isVisible());
        QVERIFY(tk::nav().currentSnackBar());
        QCOMPARE(tk::nav().currentSnackBar()->objectName(), QStringLiteral("errorSnackBar"));
    }
};

// QTEST_MAIN builds main to create the application and run every test slot. The moc include
// follows because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(InvoiceScreensTest)
#include "test_invoice_screens.moc"
