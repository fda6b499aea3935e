#pragma once
// The form for a new support ticket, shown in a CustomBottomSheet over the ticket list: a
// title, a ticket type from the server's list and a description. The texts, the types and the
// busy flags live in the shared TicketController; the sheet loads the types when it opens and
// empties the form when it goes.

#include <QList>
#include <QPointer>
#include <QWidget>

class CustomDropDownTextField;
class CustomLoader;
class CustomTextField;
class QStackedLayout;
class SubmitButton;
class TicketController;
struct DropDownItem;
struct TicketType;

class CreateTicketBottomSheet : public QWidget {
    Q_OBJECT
public:
    explicit CreateTicketBottomSheet(QWidget *parent = nullptr);
    ~CreateTicketBottomSheet() override;

    // Opens the sheet in a CustomBottomSheet; returns the overlay's id.
    static int show();

    // The drop-down's entries for `types`, in their order: a type whose id is "null" or empty
    // (the server sent none) cannot be chosen, so it is left out.
    static QList<DropDownItem> typeItems(const QList<TicketType> &types);

private:
    void refresh();

    QPointer<TicketController> m_controller;
    QStackedLayout *m_stack;
    CustomLoader *m_loader;
    CustomTextField *m_title;
    CustomDropDownTextField *m_type;
    CustomTextField *m_description;
    SubmitButton *m_submit;
};
