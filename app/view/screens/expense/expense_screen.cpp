/*
 * Lists the organisation's business expenses and lets a permitted user record one through a sheet
 * or add a category from it. refreshAll marks the screen as loading, redraws it, and then starts
 * the expense and category loads together. Each load keeps its reply only if its ticket is still
 * the newest and the screen still exists. A stored category list emits categoriesChanged, and the
 * open ExpenseSheet follows that signal to rebuild its drop-down. saveExpense and saveCategory
 * post forms and report every outcome with a snackbar. They touch the screen, sheet or dialog only
 * while each still exists.
 */
#include "view/screens/expense/expense_screen.h"

#include "core/theme/app_style.h"
#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "data/services/permission_service.h"
#include "tk/bidi.h"
#include "tk/text_controller.h"
#include "tk/translations.h"
#include "tk/widgets/icons.h"
#include "view/components/custom_fab.h"
#include "view/components/operations/ops_card_list.h"
#include "view/components/operations/ops_inputs.h"
#include "view/components/operations/ops_list_page.h"
#include "view/components/snackbar/custom_snackbar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Red marks each expense card's icon and amount; grey is used for the empty-list message and the
// sheet's category label.
const QColor kRed(0xEF, 0x44, 0x44);
const QColor kGrey(0x9E, 0x9E, 0x9E);

} // namespace

ExpenseScreen::ExpenseScreen(QWidget *parent)
    : OperationsScreen(QStringLiteral("expenseScreen"), QStringLiteral("Business Expenses"), parent)
{
    // The page is handed refreshAll as a task-returning callback, so a reload started from the
    // page follows the same path as the constructor's first load.
    m_page = new OpsListPage([this]() -> QCoro::Task<> { return refreshAll(); });
    m_page->setObjectName(QStringLiteral("expensesPage"));
    m_page->list()->setMaxContentWidth(wideListWidth, wideFrom);
    // The last card can scroll out from under the floating button.
    m_page->list()->setPadding(QMargins(15, 15, 15, 88));
    setContent(m_page);
    // Without the create permission no button is added, and the screen offers no way to open the
    // add-expense sheet.
    if (canCreateExpenses()) {
        CustomFAB *fab = addFab(QString(), QStringLiteral("add"), [this] { showAddExpenseSheet(); });
        fab->setObjectName(QStringLiteral("addExpenseFab"));
        fab->setAccessibleName(tk::tr("Record New Expense"));
    }

    takeStoredCurrency();
    // The returned task is not awaited, so both loads carry on after the constructor has returned.
    refreshAll();
}

bool ExpenseScreen::canCreateExpenses()
{
    // The check is for the "create" action on the "expenses" resource.
    return PermissionService::allows(QStringLiteral("expenses"), QStringLiteral("create"));
}

// Builds one card from the expense map. For example, title "Taxi", category_title "Travel", amount
// "12.50" and currency "USD" give the title "Taxi", the line "<expense_date> | Travel" and the
// amount "USD 12.50".
ops::Row ExpenseScreen::expenseRow(const ops::Map &expense, const QString &currency)
{
    ops::Card card;
    card.icon = QStringLiteral("receipt");
    card.iconColor = kRed;
    card.title = ops::text(expense, "title");
    card.lines << ops::text(expense, "expense_date") + QStringLiteral(" | ") + ops::text(expense, "category_title");
    card.amount = currency + QLatin1Char(' ') + ops::text(expense, "amount");
    card.amountColor = kRed;
    return ops::Row::ofCard(std::move(card));
}

void ExpenseScreen::refresh()
{
    // While loading, only the loader is shown and the old rows stay as they are; the rows are
    // rebuilt only once loading is off.
    showLoader(isLoading);
    if (isLoading)
        return;
    QList<ops::Row> rows;
    // An empty list gives a single grey message row, because the loop then adds nothing; otherwise
    // there is one card per expense, in the order the server sent them.
    if (expenses.isEmpty())
        rows << ops::Row::message(tk::tr("No expenses recorded."), kGrey, 80, 0);
    for (const ops::Map &expense : expenses)
        rows << expenseRow(expense, currency);
    m_page->showRows(std::move(rows));
}

QCoro::Task<> ExpenseScreen::refreshAll()
{
    // The flag is set before refresh so that the first redraw shows the loader rather than the "No
    // expenses recorded." message.
    isLoading = true;
    refresh();
    return loadTogether(loadExpenses(), loadCategories());
}

QCoro::Task<> ExpenseScreen::loadExpenses()
{
    // The guard is taken before the await so the code can tell afterwards whether the screen still
    // exists.
    const auto alive = guard();
    // If refreshAll runs twice, the first request's ticket is no longer the newest when its reply
    // arrives late, so that reply is dropped instead of overwriting fresher data.
    const int ticket = m_expenseTickets.next();
    const auto list = co_await loadList(QStringLiteral("expenses"), {"Expense load error: ", true});
    // A failed load leaves the previous expenses in place.
    if (alive && m_expenseTickets.isNewest(ticket) && list)
        expenses = *list;
}

QCoro::Task<> ExpenseScreen::loadCategories()
{
    const auto alive = guard();
    const int ticket = m_categoryTickets.next();
    const auto list = co_await loadList(QStringLiteral("expenses/categories"), {"Categories load error: ", true});
    if (alive && m_categoryTickets.isNewest(ticket) && list) {
        categories = *list;
        // The signal fires only when a list is actually stored; an open sheet rebuilds its
        // drop-down from it.
        emit categoriesChanged();
    }
}

ExpenseSheet *ExpenseScreen::showAddExpenseSheet()
{
    // The sheet is parented to the screen, and focus goes to the title field so typing can start
    // at once.
    auto *sheet = new ExpenseSheet(this);
    sheet->open();
    sheet->titleField->setFocus(Qt::OtherFocusReason);
    return sheet;
}

QCoro::Task<> ExpenseScreen::saveExpense(QPointer<ExpenseSheet> sheet)
{
    // The QPointer becomes null if the sheet was destroyed before this coroutine ran.
    if (!sheet)
        co_return;
    const QString title = sheet->titleField->text().trimmed();
    const QString amount = sheet->amountField->text().trimmed();
    // Both values are trimmed first, so a title or amount made only of spaces is refused like an
    // empty one. The amount is not parsed here.
    if (title.isEmpty() || amount.isEmpty()) {
        CustomSnackBar::error({tk::tr("Please provide title and amount.")});
        co_return;
    }
    // The category sent is the one the user sees chosen, never one picked for them.
    if (!sheet->hasValidCategory()) {
        CustomSnackBar::error({tk::tr("Please choose a category.")});
        co_return;
    }
    // The busy flag lives until the coroutine ends, which covers the whole request.
    const BusyFlag busy = sheet->busy();
    const auto alive = guard();
    const FormBody fields{{QStringLiteral("title"), title},
                          {QStringLiteral("amount"), amount},
                          {QStringLiteral("category_id"), QString::number(sheet->categoryToSend())},
                          {QStringLiteral("expense_date"), ops::dateText(sheet->expenseDate)},
                          {QStringLiteral("description"), sheet->descriptionField->text().trimmed()}};
    // The sheet may be destroyed during this await, so every later use checks sheet or alive
    // first.
    const ResponseModel result = co_await post(QStringLiteral("expenses"), fields);
    // The outcome is told even when the screen has closed meanwhile; only a screen still there reloads.
    const QString failed = tk::tr("Failed to save expense.");
    // Success needs status 200 or 201 and a body. Any other status, or a missing body, drops to
    // the failure text at the end.
    if ((result.statusCode == 200 || result.statusCode == 201) && result.hasBody) {
        try {
            const auto document = replyDocument(result);
            const ops::bj::value &reply = document->value();
            // A reply that does not report success shows the server's message when there is one,
            // and otherwise "Failed to save expense.".
            if (ops::isSuccess(reply)) {
                if (sheet)
                    sheet->close();
                CustomSnackBar::success({tk::tr("Expense recorded successfully!")});
                if (alive)
                    refreshAll();
            } else {
                CustomSnackBar::error({ops::messageOf(reply).value_or(failed)});
            }
        } catch (const std::exception &e) {
            CustomSnackBar::error({tk::tr("Error saving expense: ") + QString::fromUtf8(e.what())});
        }
        co_return;
    }
    CustomSnackBar::error({result.failureText(failed)});
}

void ExpenseScreen::_showAddCategoryDialog(QPointer<ExpenseSheet> sheet)
{
    auto *dialog = new OpsFormDialog(tk::tr("New Expense Category"));
    dialog->setObjectName(QStringLiteral("addCategoryDialog"));
    CustomTextField::Options options;
    options.hintText = QStringLiteral("e.g. Utilities, Travel, Software Subscriptions");
    options.inputAction = InputAction::Done;
    CustomTextField *title = ops::textField(QStringLiteral("categoryTitleField"), QStringLiteral("Category Title *"),
                                            options);
    dialog->addWidget(title);
    // Both pointers become null if their object is destroyed, so a late Save click does nothing
    // once the screen has gone.
    QPointer<OpsFormDialog> guardDialog(dialog);
    QPointer<ExpenseScreen> screen(this);
    dialog->setActions(tk::tr("Cancel"), tk::tr("Save Category"), [screen, guardDialog, title, sheet] {
        return screen ? screen->saveCategory(guardDialog, title, sheet) : OperationsScreen::nothing();
    });
    // Pressing Return in the title field clicks the dialog's submit button, so it takes the same
    // path as a mouse click.
    connect(title->lineEdit(), &QLineEdit::returnPressed, dialog->submit(), &QAbstractButton::click);
    dialog->open();
    title->setFocus(Qt::OtherFocusReason);
}

QCoro::Task<> ExpenseScreen::saveCategory(QPointer<OpsFormDialog> dialog, CustomTextField *titleField,
                                          QPointer<ExpenseSheet> sheet)
{
    // The title field sits inside the dialog, so it is read only after the dialog is known to
    // still exist.
    if (!dialog)
        co_return;
    const QString title = titleField->text().trimmed();
    // An empty title ends the save silently: no message is shown and the dialog stays open.
    if (title.isEmpty())
        co_return;
    const BusyFlag busy = dialog->busy();
    const auto alive = guard();
    // Built before the await: a braced list inside a co_await expression does not compile with g++ 12.
    FormBody fields;
    fields.append({QStringLiteral("title"), title});
    const ResponseModel result = co_await post(QStringLiteral("expenses/categories"), fields);
    // The outcome is told even when the screen has closed meanwhile; the screen is touched only while it is there.
    const QString failed = tk::tr("Failed to create category.");
    // This holds the parsed reply only when the status is 200 or 201, there is a body, and the
    // reply reports success.
    std::optional<ops::bj::value> created;
    try {
        if ((result.statusCode == 200 || result.statusCode == 201) && result.hasBody) {
            const auto document = replyDocument(result);
            if (ops::isSuccess(document->value()))
                created = document->value();
        }
    } catch (const std::exception &e) {
        CustomSnackBar::error({tk::tr("Error: ") + QString::fromUtf8(e.what())});
        co_return;
    }
    // Unlike saveExpense, a reply that parsed but reported failure shows the generic failure text
    // rather than a message from the server.
    if (!created) {
        CustomSnackBar::error({result.failureText(failed)});
        co_return;
    }
    if (dialog)
        dialog->close();
    CustomSnackBar::success({tk::tr("Category created successfully!")});
    if (!alive)
        co_return;
    // Categories are reloaded before the new id is selected. Otherwise refreshCategories would not
    // find the id among the screen's categories and would clear the selection.
    co_await loadCategories();
    // The await may outlive the screen, so the check is repeated.
    if (!alive)
        co_return;
    const ops::bj::value *data = ops::dataOf(*created);
    // The new id comes from the reply's data object. A missing or non-whole id gives 0, and the
    // sheet's selection is then left unchanged.
    const qint64 id = data && data->is_object() ? ops::wholeNumber(data->get_object(), "id").value_or(0) : 0;
    if (id > 0 && sheet) {
        sheet->selectedCategoryId = id;
        sheet->refreshCategories();
    }
}

// --- The add-expense sheet ---------------------------------------------------------------------

ExpenseSheet::ExpenseSheet(ExpenseScreen *screen)
    : OpsFormSheet(Look::flushLook(QMargins(20, 20, 20, 24)), tk::tr("Record New Expense"), ColorResources::gold, 17,
                   QFont::Bold),
      expenseDate(QDate::currentDate()), m_screen(screen)
{
    setObjectName(QStringLiteral("addExpenseSheet"));
    // The default choice is the first category's id, which is empty if that id is not a whole
    // number. With no categories it is 1, which matches categoryToSend's fallback.
    if (!screen->categories.isEmpty())
        selectedCategoryId = ops::wholeNumber(screen->categories.first(), "id");
    else
        selectedCategoryId = 1;

    titleField = ops::textField(QStringLiteral("expenseTitleField"), QStringLiteral("Expense Title *"));
    addWidget(titleField);
    CustomTextField::Options amount;
    amount.textInputType = TextInputType::Number;
    // The currency is bidi-isolated so a label such as "Amount (USD) *" keeps its order in
    // right-to-left text.
    amountField = ops::textField(QStringLiteral("expenseAmountField"),
                                 tk::tr("Amount") + QStringLiteral(" (") + tk::bidi::isolated(screen->currency) + QStringLiteral(") *"),
                                 amount);
    addWidget(amountField);
    // The date picker is bounded by the screen's firstDate and lastDate. expenseDate starts at
    // today and follows every change the box reports.
    dateBox = new OpsDateBox(tk::tr("Date: "), expenseDate, ExpenseScreen::firstDate, ExpenseScreen::lastDate);
    dateBox->setObjectName(QStringLiteral("expenseDateBox"));
    connect(dateBox, &OpsDateBox::dateChanged, this, [this](const QDate &date) { expenseDate = date; });
    addWidget(dateBox);

    auto *categoryRow = new QWidget;
    auto *row = new QHBoxLayout(categoryRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(ops::label(QStringLiteral("categoryLabel"), tk::tr("Category *"), kGrey, 13), 1);
    auto *link = new QPushButton(tk::tr("+ New Category"));
    link->setObjectName(QStringLiteral("newCategoryLink"));
    link->setAccessibleName(link->text());
    link->setIcon(tk::icons::icon(QStringLiteral("add"), ColorResources::gold, 16));
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    link->setFont(AppTheme::font(13, QFont::Bold));
    AppStyle::setLook(link, {.text = ColorResources::gold,
                             .box = {.padding = QMargins(6, 4, 6, 4)},
                             .focusFill = QColor(212, 175, 55, 40),
                             .focusRadius = 6});
    // The link does nothing once the screen has gone. Otherwise it opens the category dialog with
    // this sheet, so the new category can be chosen here.
    connect(link, &QPushButton::clicked, this, [this] {
        if (m_screen)
            m_screen->_showAddCategoryDialog(this);
    });
    row->addWidget(link);
    addWidget(categoryRow);

    categoryField = ops::dropDown(QStringLiteral("expenseCategoryField"), tk::tr("Select Category"),
                                  [this](const QVariant &value) {
                                      const qint64 id = value.toLongLong();
                                      // Only a positive value counts as a choice. The negative
                                      // placeholders for non-whole ids clear the selection, so
                                      // hasValidCategory then refuses the save.
                                      selectedCategoryId = id > 0 ? std::optional<qint64>(id) : std::nullopt;
                                  });
    addWidget(categoryField);
    // The first fill comes from whatever categories the screen already holds; the connection below
    // then follows each reload.
    refreshCategories();
    connect(screen, &ExpenseScreen::categoriesChanged, this, &ExpenseSheet::refreshCategories);

    CustomTextField::Options note;
    note.textInputType = TextInputType::Multiline;
    note.maxLines = 2;
    descriptionField = ops::textField(QStringLiteral("expenseDescriptionField"), QStringLiteral("Description / Note"),
                                      note);
    addWidget(descriptionField);

    // Save runs saveExpense only while the screen exists; otherwise it returns
    // OperationsScreen::nothing().
    setSubmit(tk::tr("Save Expense"), [this] { return m_screen ? m_screen->saveExpense(this) : OperationsScreen::nothing(); });
}

void ExpenseSheet::refreshCategories()
{
    // A sheet whose screen has gone behaves as if there were no categories.
    const ops::Maps categories = m_screen ? m_screen->categories : ops::Maps();
    QList<DropDownItem> items;
    for (qsizetype i = 0; i < categories.size(); ++i) {
        const std::optional<qint64> id = ops::wholeNumber(categories[i], "id");
        // An id that is not a whole number is offered but cannot be sent.
        items << DropDownItem{ops::text(categories[i], "title"), id ? *id : -(i + 1)};
    }
    categoryField->setItems(items);
    // With no categories the drop-down is hidden, and the early return keeps the current
    // selection, because saving then sends 1 anyway.
    categoryField->setVisible(!categories.isEmpty());
    if (categories.isEmpty())
        return;
    // A selection that is no longer among the offered ids is dropped, and the drop-down then shows
    // no current entry.
    if (!hasValidCategory())
        selectedCategoryId.reset();
    categoryField->setValue(selectedCategoryId ? QVariant(*selectedCategoryId) : QVariant());
    if (!selectedCategoryId)
        categoryField->setCurrentIndex(-1);
}

bool ExpenseSheet::hasValidCategory() const
{
    // With no categories to choose from, no category choice is required.
    if (!m_screen || m_screen->categories.isEmpty())
        return true;
    // The empty and non-positive cases are refused before the search; otherwise the choice is
    // valid only if some category's whole id equals it.
    if (!selectedCategoryId || *selectedCategoryId <= 0)
        return false;
    for (const ops::Map &category : m_screen->categories)
        if (ops::wholeNumber(category, "id") == selectedCategoryId)
            return true;
    return false;
}

qint64 ExpenseSheet::categoryToSend() const
{
    // saveExpense checks hasValidCategory first, so when categories exist the fallback of 1 is not
    // reached through that path.
    if (!m_screen || m_screen->categories.isEmpty())
        return 1;
    return selectedCategoryId.value_or(1);
}
