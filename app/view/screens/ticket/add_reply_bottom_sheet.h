#pragma once
// The reply form of a ticket, shown in a CustomBottomSheet over its details: one message field
// bound to the shared TicketController's reply text, and "Submit", which sends it through the
// controller's reply flow (the sheet closes when the server accepts the reply).

#include <QPointer>
#include <QWidget>

class CustomTextField;
class SubmitButton;
class TicketController;

class AddReplyBottomSheet : public QWidget {
    Q_OBJECT
public:
    explicit AddReplyBottomSheet(const QString &ticketId, QWidget *parent = nullptr);

    // Opens the sheet for `ticketId` in a CustomBottomSheet; returns the overlay's id.
    static int show(const QString &ticketId);

    const QString ticketId;

private:
    void refresh();

    QPointer<TicketController> m_controller;
    CustomTextField *m_message;
    SubmitButton *m_submit;
};
