#pragma once
// The business expenses: the organisation's expenses as the server lists them, and, for a user
// who may create expenses, the sheet that records one (title, amount, date, category, note)
// with the dialog that adds a category and chooses it at once.

#include "view/components/operations/operations_screen.h"
#include "view/components/operations/ops_json.h"
#include "view/components/operations/ops_rows.h"
#include "view/components/operations/ops_sheet.h"

#include <QDate>
#include <optional>

class CustomDropDownTextField;
class CustomTextField;
class OpsDateBox;
class OpsListPage;

class ExpenseSheet;

class ExpenseScreen : public OperationsScreen {
    Q_OBJECT
public:
    explicit ExpenseScreen(QWidget *parent = nullptr);

    static constexpr int wideFrom = 900;
    static constexpr int wideListWidth = 960;
    inline static const QDate firstDate{2020, 1, 1};
    inline static const QDate lastDate{2035, 1, 1};

    // The screen's state.
    ops::Maps expenses;
    ops::Maps categories;

    QCoro::Task<> refreshAll();
    QCoro::Task<> loadExpenses();
    QCoro::Task<> loadCategories();
    // Opens the add-expense sheet (returns it).
    ExpenseSheet *showAddExpenseSheet();

    // Whether the user may record expenses (allowed when no PermissionService is registered).
    static bool canCreateExpenses();

    OpsListPage *page() const { return m_page; }
    static ops::Row expenseRow(const ops::Map &expense, const QString &currency);

signals:
    void categoriesChanged();

private:
    friend class ExpenseSheet;
    void refresh() override;
    QCoro::Task<> saveExpense(QPointer<ExpenseSheet> sheet);
    void _showAddCategoryDialog(QPointer<ExpenseSheet> sheet);
    QCoro::Task<> saveCategory(QPointer<OpsFormDialog> dialog, CustomTextField *title, QPointer<ExpenseSheet> sheet);

    OpsListPage *m_page;
    RequestTicket m_expenseTickets;
    RequestTicket m_categoryTickets;
};

// The add-expense sheet; its values live while it is open.
class ExpenseSheet : public OpsFormSheet {
    Q_OBJECT
public:
    ExpenseSheet(ExpenseScreen *screen);

    QDate expenseDate;
    // The chosen category's id; none when nothing offered is chosen.
    std::optional<qint64> selectedCategoryId;

    CustomTextField *titleField;
    CustomTextField *amountField;
    CustomTextField *descriptionField;
    OpsDateBox *dateBox;
    CustomDropDownTextField *categoryField;

    // The drop-down's entries from the screen's categories: each labelled with its title and
    // valued with its id; an id that is not a whole number can be shown but not sent.
    void refreshCategories();
    // Whether the chosen category is one the drop-down offers (true with no categories).
    bool hasValidCategory() const;
    // The "category_id" to send: the chosen one, 1 when there are no categories at all.
    qint64 categoryToSend() const;

private:
    QPointer<ExpenseScreen> m_screen;
};
