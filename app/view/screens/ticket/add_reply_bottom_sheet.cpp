/*
 * Builds the ticket reply form: a message field bound to the registered TicketController's reply
 * text and focus node, and a Submit button that hands this sheet's ticket id to the controller's
 * addTicketReply. The button's busy look copies the controller's isSubmitLoading through refresh,
 * which runs once here and again on each notification of the controller.
 */
#include "view/screens/ticket/add_reply_bottom_sheet.h"

#include "data/controller/ticket/ticket_controller.h"
#include "tk/navigator.h"
#include "tk/registry.h"
#include "view/components/bottom_sheet/bottom_sheet_header.h"
#include "view/components/bottom_sheet/custom_bottom_sheet.h"
#include "view/components/custom_text_field.h"
#include "view/components/rounded_button.h"
#include "view/components/submit_button.h"

#include <QVBoxLayout>

AddReplyBottomSheet::AddReplyBottomSheet(const QString &ticketId, QWidget *parent)
    : QWidget(parent), ticketId(ticketId), m_controller(tk::registry().find<TicketController>())
{
    setObjectName(QStringLiteral("addReplyBottomSheet"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new BottomSheetHeaderRow(QStringLiteral("Add Ticket Comment"), 0));
    column->addSpacing(20);
    TicketController *c = m_controller;
    m_message = new CustomTextField({.labelText = QStringLiteral("Message"),
                                     .controller = c ? c->replyController : nullptr,
                                     .focusNode = c ? c->replyFocusNode : nullptr,
                                     .textInputType = TextInputType::Multiline,
                                     .inputAction = InputAction::Next,
                                     .maxLines = 3});
    m_message->setObjectName(QStringLiteral("ticketReplyField"));
    column->addWidget(m_message);
    column->addSpacing(25);
    // The isSubmitLoading check drops taps while a reply is still being sent, so one press during
    // a send cannot start a second one.
    m_submit = new SubmitButton(QStringLiteral("Submit"), [this] {
        if (m_controller && !m_controller->isSubmitLoading)
            m_controller->addTicketReply(this->ticketId, this);
    });
    m_submit->setObjectName(QStringLiteral("ticketReplySubmit"));
    column->addWidget(m_submit);
    column->addSpacing(25);
    // Tab moves from the message editor straight to the submit button.
    setTabOrder(m_message->editor(), m_submit->button());

    // The binding keeps the busy flag in step later; the direct call below sets it for the state
    // the controller has now.
    if (c)
        tk::bind(this, c, [this] { refresh(); });
    refresh();
    // Focus is given after the first frame, once the sheet is on screen.
    tk::afterFirstFrame(this, [this] { m_message->editor()->setFocus(Qt::OtherFocusReason); });
}

int AddReplyBottomSheet::show(const QString &ticketId)
{
    // The sheet widget is created without a parent and handed to a new CustomBottomSheet, whose
    // customBottomSheet() result is returned.
    return (new CustomBottomSheet(new AddReplyBottomSheet(ticketId)))->customBottomSheet();
}

void AddReplyBottomSheet::refresh()
{
    m_submit->setBusy(m_controller && m_controller->isSubmitLoading);
}
