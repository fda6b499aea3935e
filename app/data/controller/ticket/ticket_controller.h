#pragma once
// Everything the ticket screens show and edit: the list, the open ticket with its comments,
// the ticket types of the create form, the texts of the create and reply forms and the two
// busy flags. The list, the details screen and both sheets share one instance.

#include "data/controller/common/record_controller.h"
#include "data/model/ticket/ticket_details_model.h"
#include "data/model/ticket/ticket_types_model.h"
#include "data/model/ticket/tickets_model.h"
#include "data/repo/ticket/ticket_repo.h"
#include "tk/text_controller.h"

// The text controller's header uses QWidget without declaring it in full.
#include <QWidget>


class TicketController : public RecordController {
    Q_OBJECT
public:
    explicit TicketController(TicketRepo *ticketRepo, QObject *parent = nullptr);

    TicketRepo *ticketRepo;
    // isLoading (inherited): a load with the loader shown (list, details or ticket types).
    bool isSubmitLoading = false; // a reply or a new ticket is being sent
    TicketsModel ticketsModel;
    TicketTypesModel ticketTypesModel;
    TicketDetailsModel ticketDetailsModel;
    tk::TextController *titleController;
    tk::TextController *ticketTypeController; // the id of the chosen TicketType
    tk::TextController *descriptionController;
    tk::FocusNode *titleFocusNode;
    tk::FocusNode *ticketTypeFocusNode;
    tk::FocusNode *descriptionFocusNode;
    tk::TextController *replyController;
    tk::FocusNode *replyFocusNode;

    QCoro::Task<> initialData(bool shouldLoad = true);
    QCoro::Task<> loadTickets();
    QCoro::Task<> loadTicketDetails(QString ticketId);
    // `context` is a widget of the reply sheet; the sheet is closed when the reply is accepted.
    QCoro::Task<> addTicketReply(QString ticketId, QWidget *context);
    // `context` is a widget of the create sheet; the sheet is closed when the ticket is accepted.
    QCoro::Task<> submitTicket(QWidget *context);
    QCoro::Task<> loadTicketCreateData();
    void clearData();

private:
    // Sends a reply or a new ticket with the submit flag raised. An accepted one closes the
    // sheet that holds `context` and gives the server's message; a refused one has shown why.
    QCoro::Task<std::optional<QString>> send(QCoro::Task<ResponseModel> request, QWidget *context);
    void finishSubmit();
};
