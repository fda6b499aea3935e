// The expenses screen against the local server: the list and its width, who gets the floating
// button, the add-expense sheet's checks, what it sends and what every reply leaves, the
// category rule, and the dialog that adds a category and chooses it at once.

#include "backoffice_fixture.h"

#include "data/services/permission_service.h"
#include "tk/registry.h"
#include "tk/text_controller.h"
#include "view/components/custom_fab.h"
#include "view/components/operations/ops_inputs.h"
#include "view/screens/expense/expense_screen.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>

using backoffice::Fixture;
using backoffice::save;
using backoffice::type;
using backoffice::replyTo;
using backoffice::rowTexts;
using testing::reply;

namespace {

// Opens the add-expense sheet through the screen and types a title and an amount into it, leaving
// the category and date at whatever the sheet chose on opening. The defaults form a valid pair, so
// most tests pass nothing and only the validation test supplies blank or odd values.
ExpenseSheet *filledSheet(ExpenseScreen *screen, const QString &title = QStringLiteral("Shop rent"),
                          const QString &amount = QStringLiteral("85000"))
{
    ExpenseSheet *sheet = screen->showAddExpenseSheet();
    type(sheet->titleField, title);
    type(sheet->amountField, amount);
    return sheet;
}

// Sets the index first and then emits activated with the same index, so code reacting to a user's
// pick runs the way it would after a click and already finds the new current index when it reads
// the field.
void choose(CustomDropDownTextField *field, int index)
{
    field->setCurrentIndex(index);
    emit field->activated(index);
}

// Clicks the link by its object name and then looks the dialog up by its own name; the result may
// be null, which the callers check before using it.
OpsFormDialog *openCategoryDialog(Fixture &f)
{
    QTest::mouseClick(f.find<QPushButton>("newCategoryLink"), Qt::LeftButton);
    return f.find<OpsFormDialog>("addCategoryDialog");
}

} // namespace

class ExpenseScreenTest : public QObject {
    Q_OBJECT
private slots:
    // The seeded expenses give thirty rows, and the first reads "title, date | category, Rs.
    // amount"; the date is left unchecked by matching only the prefix and the suffix.
    void theListAndItsEmptyState()
    {
        Fixture f;
        ExpenseScreen *screen = f.openLoaded<ExpenseScreen>(RouteHelper::expenseScreen);
        QVERIFY(screen);
        const QStringList rows = rowTexts(screen->page()->list());
        QCOMPARE(rows.size(), 30);
        QVERIFY2(rows.first().startsWith(QStringLiteral("Shop rent, ")) && rows.first().endsWith(" | Rent, Rs. 85000.00"),
                 qPrintable(rows.first()));

        // Replaces the expenses GET reply so the next load returns an empty data array, which the
        // list shows as a single placeholder row.
        f.world.server.script("expenses", replyTo("GET", 200, R"({"success": true, "data": []})"));
        testing::await(screen->refreshAll());
        QCOMPARE(rowTexts(screen->page()->list()), QStringList{"No expenses recorded."});
        // The placeholder still counts as a shown list, so a pull can start a reload even when
        // there is nothing to list.
        QVERIFY(screen->page()->isListShown()); // the empty list still pulls
        f.world.server.script("expenses", replyTo("GET", 200, R"({"success": true, "data": [{"title": "Tea",
            "expense_date": "2026-03-01", "category_title": "Office", "amount": 250}]})"));
        // This reload goes through the refresh area rather than refreshAll and is not awaited, so
        // the check polls for up to 5000 ms; the integer amount 250 is expected without added
        // decimals.
        screen->page()->refreshArea()->refresh();
        QTRY_COMPARE_WITH_TIMEOUT(rowTexts(screen->page()->list()),
                                  QStringList{"Tea, 2026-03-01 | Office, Rs. 250"}, 5000);
    }

    // 899 stays below the limit and keeps the full width; 1280 is wide enough for the band to be
    // capped at 960 and centred.
    void theListIsCentredOnWideWindows_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("limited");
        QTest::newRow("899: the whole width") << 899 << false;
        QTest::newRow("1280: 960 at most, centred") << 1280 << true;
    }
    // The band is inset 15 px on each side, hence the 30 taken off the width. When limited, the
    // left edge is half the spare viewport plus the inset: a 1280 px viewport gives (1280 - 960) /
    // 2 + 15 = 175 and a width of 930. When not limited, the band starts at 15 and spans the
    // viewport less 30.
    void theListIsCentredOnWideWindows()
    {
        QFETCH(int, width);
        QFETCH(bool, limited);
        Fixture f(QSize(width, 700));
        ExpenseScreen *screen = f.openLoaded<ExpenseScreen>(RouteHelper::expenseScreen);
        QVERIFY(screen);
        OpsCardList *list = screen->page()->list();
        const int viewport = list->viewport()->width();
        const QRect band = list->contentBand();
        if (limited) {
            QCOMPARE(band.width(), 960 - 30);
            QCOMPARE(band.left(), (viewport - 960) / 2 + 15);
        } else {
            QCOMPARE(band.width(), viewport - 30);
            QCOMPARE(band.left(), 15);
        }
    }

    // With no service at all the button is shown, so only an explicit permission entry without the
    // create right hides it.
    void theButtonFollowsTheRight_data()
    {
        QTest::addColumn<int>("permission"); // -1: no PermissionService, 0: no right, 1: the right
        QTest::addColumn<bool>("shown");
        QTest::newRow("no permission service") << -1 << true;
        QTest::newRow("without the create right") << 0 << false;
        QTest::newRow("with it") << 1 << true;
    }
    // The service is created only for rows 0 and 1 and registered before the screen opens, so the
    // screen can see it while building its button; the second flag of the expenses permission is
    // true only for row 1, and the other three flags are fixed.
    void theButtonFollowsTheRight()
    {
        QFETCH(int, permission);
        QFETCH(bool, shown);
        Fixture f;
        if (permission >= 0) {
            auto *service = new PermissionService(f.world.store);
            service->permissions.insert(QStringLiteral("expenses"), ModulePermission{true, permission == 1, false, false});
            tk::registry().put(service);
        }
        ExpenseScreen *screen = f.openLoaded<ExpenseScreen>(RouteHelper::expenseScreen);
        QVERIFY(screen);
        auto *fab = f.find<CustomFAB>("addExpenseFab");
        // A missing button and a hidden one both count as not shown.
        QCOMPARE(fab != nullptr && fab->isVisible(), shown);
        if (shown) {
            QCOMPARE(fab->accessibleName(), QStringLiteral("Record New Expense"));
            // Clicking the shown button must open the sheet, found by its object name.
            QTest::mouseClick(fab, Qt::LeftButton);
            QVERIFY(f.find<ExpenseSheet>("addExpenseSheet"));
        }
    }

    // A title of two spaces is treated as blank, and so is an amount of one space; both attempts
    // give the same error and send nothing, which the count of 2 and the empty sent list prove.
    void theSheetChecksAndSendsWhatWasTyped()
    {
        Fixture f;
        ExpenseScreen *screen = f.openLoaded<ExpenseScreen>(RouteHelper::expenseScreen);
        QVERIFY(screen);
        ExpenseSheet *sheet = filledSheet(screen, QStringLiteral("  "), QStringLiteral("100"));
        QCOMPARE(sheet->amountField->labelText(), QStringLiteral("Amount (Rs.) *"));
        QVERIFY(save(sheet));
        QCOMPARE(f.lastSnackBar(), QStringLiteral("error: Please provide title and amount."));
        type(sheet->titleField, QStringLiteral("Tea"));
        type(sheet->amountField, QStringLiteral(" "));
        QVERIFY(save(sheet));
        QCOMPARE(f.snackBars().count(QStringLiteral("error: Please provide title and amount.")), 2);
        QVERIFY(f.sent("expenses").empty());

        // The amount goes as typed; the server refuses it, and the sheet keeps everything.
        type(sheet->titleField, QStringLiteral("  Tea for staff "));
        // The amount keeps its comma, so it is passed on with only its outer spaces trimmed and
        // never parsed here; the title and description are trimmed too, and the date defaults to
        // today in the format ops::dateText gives.
        type(sheet->amountField, QStringLiteral(" 12,50 "));
        // Index 2 of the seeded categories maps to id 3, which is what appears as category_id in
        // the sent form.
        choose(sheet->categoryField, 2); // "Salaries", id 3
        type(sheet->descriptionField, QStringLiteral(" weekly \n"));
        QVERIFY(save(sheet));
        QCOMPARE(f.sent("expenses").size(), size_t(1));
        QCOMPARE(f.sent("expenses")[0].form, (devserver::Fields{{"title", "Tea for staff"},
                                                               {"amount", "12,50"},
                                                               {"category_id", "3"},
                                                               {"expense_date", ops::dateText(QDate::currentDate()).toStdString()},
                                                               {"description", "weekly"}}));
        // The fixture server rejects "12,50", and the sheet stays open, leaves the saving state
        // and keeps the amount exactly as typed, spaces included.
        QCOMPARE(f.lastSnackBar(), QStringLiteral("error: The amount must be a number."));
        QVERIFY(sheet->isOpen() && !sheet->isSaving);
        QCOMPARE(sheet->amountField->text(), QStringLiteral(" 12,50 "));

        // Accepted: the sheet closes, the whole page reloads, the expense is listed first.
        type(sheet->amountField, QStringLiteral("1500.50"));
        // Delays the categories reload by 400 ms so that the loader is still up when it is checked
        // after the sheet closes.
        auto slow = replyTo("GET", 200, R"({"success": true, "data": [{"id": 3, "title": "Salaries"}]})", 1);
        slow.delayMs = 400;
        f.world.server.script("expenses/categories", slow);
        // The sheet deletes itself on success, so a guarded pointer is used to wait for that
        // rather than the raw pointer.
        QPointer<ExpenseSheet> guard(sheet);
        QVERIFY(save(sheet));
        QTRY_VERIFY(!guard);
        QCOMPARE(f.lastSnackBar(), QStringLiteral("success: Expense recorded successfully!"));
        QVERIFY(screen->isLoaderShown()); // both lists reload under the spinner
        // Both lists reload after a save; the check waits up to 5000 ms for loading to end and
        // then expects the new expense first, with Salaries and the decimals as typed.
        QTRY_VERIFY_WITH_TIMEOUT(!screen->isLoading, 5000);
        QVERIFY2(rowTexts(screen->page()->list()).first().startsWith(QStringLiteral("Tea for staff, ")),
                 qPrintable(rowTexts(screen->page()->list()).first()));
        QVERIFY(rowTexts(screen->page()->list()).first().endsWith(QStringLiteral(" | Salaries, Rs. 1500.50")));
    }

    // Each row gives a dropped-connection flag, a status, a body and the expected snackbar prefix.
    // The prefix match lets rows ending in ": " pass whatever error text follows. An empty or "{}"
    // body with 200 is a failure with a save-specific text, while an empty 201 gives the generic
    // "Something went wrong".
    void theSheetUnderEveryReply_data()
    {
        backoffice::replyColumns();
        QTest::addColumn<QString>("message");
        const QString saved = QStringLiteral("success: Expense recorded successfully!");
        QTest::newRow("200") << false << 200 << R"({"success": true})" << saved;
        QTest::newRow("201 is saved too") << false << 201 << R"({"success": true, "message": "Created"})" << saved;
        QTest::newRow("201 refused") << false << 201 << R"({"success": false})" << "error: Failed to save expense.";
        QTest::newRow("200 refused with a message") << false << 200 << R"({"success": false, "message": "Closed period"})"
                                                    << "error: Closed period";
        QTest::newRow("a message that is not a text") << false << 200 << R"({"success": false, "message": 5})"
                                                      << "error: Error saving expense: ";
        // "Success" is never an error text.
        QTest::newRow("200 with an empty text") << false << 200 << "" << "error: Failed to save expense.";
        QTest::newRow("200 that says nothing") << false << 200 << "{}" << "error: Failed to save expense.";
        QTest::newRow("201 with an empty text") << false << 201 << "" << "error: Something went wrong";
        QTest::newRow("not JSON") << false << 200 << "<html>" << "error: Error saving expense: ";
        QTest::newRow("422") << false << 422 << R"({"message": "Amount too large"})" << "error: Amount too large";
        QTest::newRow("500") << false << 500 << "{}" << "error: Server Error";
        QTest::newRow("a dropped connection") << true << 200 << "" << "error: ";
    }
    // The expenses reply for this row is scripted before the sheet is filled, so the single save
    // meets it.
    void theSheetUnderEveryReply()
    {
        QFETCH(QString, message);
        Fixture f;
        ExpenseScreen *screen = f.openLoaded<ExpenseScreen>(RouteHelper::expenseScreen);
        QVERIFY(screen);
        backoffice::scriptRowReply(f.world.server, "expenses");
        QPointer<ExpenseSheet> sheet = filledSheet(screen);
        QVERIFY(save(sheet));
        // Only the start of the text is compared, since some messages end with error details this
        // test does not pin down.
        QVERIFY2(f.lastSnackBar().startsWith(message), qPrintable(f.lastSnackBar()));
        // Success destroys the sheet; any failure must leave it open, idle and still holding the
        // typed title.
        if (message.startsWith(QLatin1String("success"))) {
            QTRY_VERIFY(!sheet);
        } else {
            QVERIFY(sheet && sheet->isOpen() && !sheet->isSaving);
            QCOMPARE(sheet->titleField->text(), QStringLiteral("Shop rent"));
        }
    }

    // With an empty category list the drop-down is hidden and the request still goes out with
    // category_id 1. With categories present but none chosen, the save is refused instead.
    void theCategoryShownIsTheCategorySent()
    {
        Fixture f;
        // No categories at all: no drop-down, and 1 is sent.
        f.world.server.script("expenses/categories", replyTo("GET", 200, R"({"success": true, "data": []})", 1));
        ExpenseScreen *screen = f.openLoaded<ExpenseScreen>(RouteHelper::expenseScreen);
        QVERIFY(screen);
        ExpenseSheet *sheet = filledSheet(screen);
        QVERIFY(!sheet->categoryField->isVisible());
        QVERIFY(save(sheet));
        QCOMPARE(f.sent("expenses").at(0).field("category_id"), std::string("1"));

        // The first category is chosen at opening; one chosen is sent.
        testing::await(screen->refreshAll());
        sheet = filledSheet(screen);
        QVERIFY(sheet->categoryField->isVisible());
        QCOMPARE(sheet->categoryField->currentText(), QStringLiteral("Rent"));
        choose(sheet->categoryField, 5); // "Repairs & Maintenance", id 6
        QVERIFY(save(sheet));
        QCOMPARE(f.sent("expenses").at(1).field("category_id"), std::string("6"));
        // Waits for the reload started by the accepted save, so that it cannot overwrite the
        // categories scripted next.
        QTRY_VERIFY_WITH_TIMEOUT(!screen->isLoading, 5000);

        // A reload that no longer offers the chosen category clears it: nothing is sent.
        sheet = filledSheet(screen);
        choose(sheet->categoryField, 5);
        f.world.server.script("expenses/categories",
                              replyTo("GET", 200, R"({"success": true, "data": [{"id": 1, "title": "Rent"}]})"));
        // The reloaded list holds only Rent with id 1, so the earlier pick of id 6 is dropped: no
        // id, no shown index, and saving is refused without a request, keeping the sent count at
        // 2.
        testing::await(screen->loadCategories());
        QVERIFY(!sheet->selectedCategoryId);
        QCOMPARE(sheet->categoryField->currentIndex(), -1);
        QVERIFY(save(sheet));
        QCOMPARE(f.lastSnackBar(), QStringLiteral("error: Please choose a category."));
        QCOMPARE(f.sent("expenses").size(), size_t(2));
        choose(sheet->categoryField, 0);
        QVERIFY(save(sheet));
        QCOMPARE(f.sent("expenses").at(2).field("category_id"), std::string("1"));
    }

    // The first category's id is the text "rent", so it is neither chosen on opening nor accepted
    // when picked; only Travel, with the numeric id 12, can be sent.
    void aCategoryWhoseIdIsNotANumberCannotBeSent()
    {
        Fixture f;
        f.world.server.script("expenses/categories", replyTo("GET", 200, R"({"success": true, "data": [
            {"id": "rent", "title": "Rent"}, {"id": 12, "title": "Travel"}]})"));
        ExpenseScreen *screen = f.openLoaded<ExpenseScreen>(RouteHelper::expenseScreen);
        QVERIFY(screen);
        ExpenseSheet *sheet = filledSheet(screen);
        QVERIFY(!sheet->selectedCategoryId);
        QCOMPARE(sheet->categoryField->currentIndex(), -1); // nothing shown as chosen
        QVERIFY(save(sheet));
        QCOMPARE(f.lastSnackBar(), QStringLiteral("error: Please choose a category."));
        choose(sheet->categoryField, 0);
        QVERIFY(save(sheet));
        // The refusal after choosing index 0 shows that a non-numeric id counts as no category at
        // all, and still nothing has been sent.
        QCOMPARE(f.snackBars().count(QStringLiteral("error: Please choose a category.")), 2);
        QVERIFY(f.sent("expenses").empty());
        choose(sheet->categoryField, 1);
        f.world.server.script("expenses", replyTo("POST", 200, R"({"success": true})"));
        QVERIFY(save(sheet));
        QCOMPARE(f.sent("expenses").at(0).field("category_id"), std::string("12"));
    }

    // Counts the category GETs so far, so that exactly one reload after creation can be checked
    // against this baseline.
    void aNewCategoryIsChosenAtOnce()
    {
        Fixture f;
        ExpenseScreen *screen = f.openLoaded<ExpenseScreen>(RouteHelper::expenseScreen);
        QVERIFY(screen);
        ExpenseSheet *sheet = filledSheet(screen);
        const size_t loads = f.sent("expenses/categories", "GET").size();
        OpsFormDialog *dialog = openCategoryDialog(f);
        QVERIFY(dialog);
        auto *title = dialog->findChild<CustomTextField *>(QStringLiteral("categoryTitleField"));
        // A blank title leaves the dialog open with no request and no snackbar, unlike the expense
        // sheet, which reports its blank fields.
        type(title, QStringLiteral("   "));
        QTest::mouseClick(dialog->submit(), Qt::LeftButton);
        QVERIFY(dialog->isOpen());
        QVERIFY(f.sent("expenses/categories").empty()); // a blank title does nothing
        QVERIFY(f.snackBars().isEmpty());

        type(title, QStringLiteral("  Travel "));
        // Return in the title field submits the dialog as the button does; the fixture server
        // answers with id 7, and the check waits up to 5000 ms for the sheet to select it.
        QTest::keyClick(title->lineEdit(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(sheet->selectedCategoryId == std::optional<qint64>(7), 5000);
        // The title is sent trimmed, the dialog is closed or gone, and the category list is
        // fetched once more.
        QCOMPARE(f.sent("expenses/categories").at(0).form, (devserver::Fields{{"title", "Travel"}}));
        QVERIFY(!f.find<OpsFormDialog>("addCategoryDialog") || !f.find<OpsFormDialog>("addCategoryDialog")->isOpen());
        QCOMPARE(f.lastSnackBar(), QStringLiteral("success: Category created successfully!"));
        QCOMPARE(f.sent("expenses/categories", "GET").size(), loads + 1);
        QCOMPARE(sheet->categoryField->currentText(), QStringLiteral("Travel"));
        QVERIFY(save(sheet));
        QCOMPARE(f.sent("expenses").at(0).field("category_id"), std::string("7"));
    }

    // The seeded list is Rent (1) and Fuel (15), and Rent is chosen on opening, so every row
    // except one with a numeric id expects 1 to stay selected; only the 200 row with id 15
    // switches the sheet to Fuel.
    void theCategoryDialogUnderEveryReply_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("message");
        QTest::addColumn<qint64>("chosen");
        const QString created = QStringLiteral("success: Category created successfully!");
        QTest::newRow("200 with an id") << 200 << R"({"success": true, "data": {"id": 15}})" << created << qint64(15);
        QTest::newRow("201 without an id") << 201 << R"({"success": true})" << created << qint64(1);
        QTest::newRow("an id that is not a number") << 201 << R"({"success": true, "data": {"id": "x"}})" << created
                                                    << qint64(1);
        QTest::newRow("refused") << 200 << R"({"success": false, "message": "Already exists"})"
                                 << "error: Already exists" << qint64(1);
        QTest::newRow("201 with an empty text") << 201 << "" << "error: Something went wrong" << qint64(1);
        QTest::newRow("200 with an empty text") << 200 << "" << "error: Failed to create category." << qint64(1);
        QTest::newRow("500") << 500 << "{}" << "error: Server Error" << qint64(1);
        QTest::newRow("not JSON") << 200 << "<html>" << "error: Error: " << qint64(1);
    }
    // The POST reply is scripted after the screen has loaded, so only the dialog's request meets
    // it.
    void theCategoryDialogUnderEveryReply()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, message);
        QFETCH(qint64, chosen);
        Fixture f;
        f.world.server.script("expenses/categories", replyTo("GET", 200, R"({"success": true, "data": [
            {"id": 1, "title": "Rent"}, {"id": 15, "title": "Fuel"}]})"));
        ExpenseScreen *screen = f.openLoaded<ExpenseScreen>(RouteHelper::expenseScreen);
        QVERIFY(screen);
        f.world.server.script("expenses/categories", replyTo("POST", status, body.toStdString()));
        ExpenseSheet *sheet = filledSheet(screen);
        QPointer<OpsFormDialog> dialog = openCategoryDialog(f);
        type(dialog->findChild<CustomTextField *>(QStringLiteral("categoryTitleField")), QStringLiteral("Fuel"));
        QTest::mouseClick(dialog->submit(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!f.snackBars().isEmpty(), 5000);
        QVERIFY2(f.lastSnackBar().startsWith(message), qPrintable(f.lastSnackBar()));
        // On success the dialog goes away and the categories are fetched a second time, the first
        // being the initial load; settle then lets that reload finish before the selection is
        // checked.
        if (message.startsWith(QLatin1String("success"))) {
            QTRY_VERIFY(!dialog);
            QTRY_COMPARE_WITH_TIMEOUT(f.sent("expenses/categories", "GET").size(), size_t(2), 5000);
            backoffice::settle();
        } else {
            // On failure the dialog waits for its saving flag to clear and then stays open with
            // the submit button enabled, so the user can try again.
            QTRY_VERIFY(!dialog->isSaving);
            QVERIFY(dialog->isOpen());
            QVERIFY(dialog->submit()->isEnabled());
        }
        QCOMPARE(sheet->selectedCategoryId, std::optional<qint64>(chosen));
    }

    // A save the server accepts after the screen has closed is still told; the gone screen
    // reloads nothing.
    void aSaveAcceptedAfterTheScreenClosed_data()
    {
        QTest::addColumn<bool>("category");
        QTest::addColumn<QString>("message");
        QTest::newRow("an expense") << false << "success: Expense recorded successfully!";
        QTest::newRow("a category") << true << "success: Category created successfully!";
    }
    // The POST is held back 300 ms while navigation replaces every route with the dashboard, so
    // the reply arrives after the screen has been destroyed.
    void aSaveAcceptedAfterTheScreenClosed()
    {
        QFETCH(bool, category);
        QFETCH(QString, message);
        Fixture f;
        QPointer<ExpenseScreen> screen = f.openLoaded<ExpenseScreen>(RouteHelper::expenseScreen);
        QVERIFY(screen);
        const std::string path = category ? "expenses/categories" : "expenses";
        auto slow = replyTo("POST", 200, R"({"success": true, "data": {"id": 15}})");
        slow.delayMs = 300;
        f.world.server.script(path, slow);
        ExpenseSheet *sheet = filledSheet(screen);
        // Sums both GET counts before saving; they must be unchanged at the end, showing that the
        // late reply triggers no reload.
        const size_t loads = f.sent("expenses", "GET").size() + f.sent("expenses/categories", "GET").size();
        if (category) {
            OpsFormDialog *dialog = openCategoryDialog(f);
            type(dialog->findChild<CustomTextField *>(QStringLiteral("categoryTitleField")), QStringLiteral("Fuel"));
            QTest::mouseClick(dialog->submit(), Qt::LeftButton);
        } else {
            QTest::mouseClick(sheet->submit(), Qt::LeftButton);
        }
        tk::nav().offAll(RouteHelper::dashboardScreen);
        QTRY_VERIFY(!screen);
        // Exactly one snackbar appears, the success text, and the request was sent only once.
        QTRY_COMPARE_WITH_TIMEOUT(f.snackBars(), QStringList{message}, 5000);
        QCOMPARE(f.sent(path).size(), size_t(1));
        QCOMPARE(f.sent("expenses", "GET").size() + f.sent("expenses/categories", "GET").size(), loads);
    }

    // The picker is bounded from 2020-01-01 to 2035-01-01. A date picked within those bounds and
    // confirmed with Space on the OK button appears on the date box and is sent unchanged as
    // 2031-03-09.
    void thePickedDateIsSent()
    {
        Fixture f;
        ExpenseScreen *screen = f.openLoaded<ExpenseScreen>(RouteHelper::expenseScreen);
        QVERIFY(screen);
        ExpenseSheet *sheet = filledSheet(screen);
        QTest::mouseClick(sheet->dateBox, Qt::LeftButton);
        auto *calendar = f.find<QCalendarWidget>(QStringLiteral("datePickerCalendar"));
        QVERIFY(calendar);
        QCOMPARE(calendar->minimumDate(), QDate(2020, 1, 1));
        QCOMPARE(calendar->maximumDate(), QDate(2035, 1, 1));
        calendar->setSelectedDate(QDate(2031, 3, 9));
        QTest::keyClick(f.find<QPushButton>(QStringLiteral("datePickerOk")), Qt::Key_Space);
        QTRY_COMPARE(sheet->dateBox->shownText(), QStringLiteral("Date: 2031-03-09"));
        f.world.server.script("expenses", replyTo("POST", 200, R"({"success": true})"));
        QVERIFY(save(sheet));
        QCOMPARE(f.sent("expenses").at(0).field("expense_date"), std::string("2031-03-09"));
    }
};

// Builds the test application and runs every private slot as a test, with each data function
// supplying the rows for the test of the same name.
QTEST_MAIN(ExpenseScreenTest)
#include "test_expense_screen.moc"
