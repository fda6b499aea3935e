/*
 * Serves the ticket list, the details, the ticket types and the create and reply forms. Loads go
 * through the base loaders. addTicketReply and submitTicket validate locally, then hand the
 * request to send, which raises isSubmitLoading, reads the small result record and closes the
 * sheet on acceptance. After acceptance the caller reloads the details or the list before showing
 * the success message. finishSubmit then lowers the flag, unless the controller is gone by then.
 */
#include "data/controller/ticket/ticket_controller.h"

#include "core/helper/converter.h"
#include "data/model/authorization/authorization_response_model.h"
#include "data/services/reply_decoder.h"
#include "tk/navigator.h"
#include "view/components/snackbar/custom_snackbar.h"

#include <QPointer>
#include <QWidget>

// A null repository gives the base a null API client. All text controllers and focus nodes are
// children of this object.
TicketController::TicketController(TicketRepo *ticketRepo, QObject *parent)
    : RecordController(ticketRepo ? ticketRepo->apiClient : nullptr, parent),
      ticketRepo(ticketRepo),
      titleController(new tk::TextController(this)),
      ticketTypeController(new tk::TextController(this)),
      descriptionController(new tk::TextController(this)),
      titleFocusNode(new tk::FocusNode(this)),
      ticketTypeFocusNode(new tk::FocusNode(this)),
      descriptionFocusNode(new tk::FocusNode(this)),
      replyController(new tk::TextController(this)),
      replyFocusNode(new tk::FocusNode(this))
{
}

QCoro::Task<> TicketController::initialData(bool shouldLoad)
{
    return loadInitial(shouldLoad, [this] { return loadTickets(); });
}

QCoro::Task<> TicketController::loadTickets()
{
    return loadList(ticketRepo->getAllTickets(), ticketsModel);
}

QCoro::Task<> TicketController::loadTicketDetails(QString ticketId)
{
    // A 200 reply that does not read keeps the open ticket.
    return loadDetails(ticketId, ticketRepo->getTicketDetails(ticketId), ticketDetailsModel, {.needsBody = false, .failurePrefix = {}});
}

QCoro::Task<> TicketController::loadTicketCreateData()
{
    return loadList(ticketRepo->getTicketTypes(), ticketTypesModel);
}

void TicketController::clearData()
{
    // Resets both busy flags along with the four texts; the loaded models and the focus nodes are
    // kept.
    isLoading = false;
    isSubmitLoading = false;
    titleController->clear();
    ticketTypeController->clear();
    descriptionController->clear();
    replyController->clear();
}

QCoro::Task<> TicketController::addTicketReply(QString ticketId, QWidget *context)
{
    const QString text = replyController->text();
    // An empty reply is refused before any request is made, so the submit flag never rises.
    if (text.isEmpty()) {
        CustomSnackBar::error({QStringLiteral("Please, Enter Ticket Reply.")});
        co_return;
    }
    const tk::Guard alive(this);
    const std::optional<QString> accepted = co_await send(ticketRepo->postTicketReply(ticketId, text), context);
    if (!alive)
        co_return;
    if (accepted) {
        // The sent text is kept: a sheet opened again shows it until clearData empties the form.
        co_await loadTicketDetails(ticketId);
        if (!alive)
            co_return;
        // A success without a message shows the bar alone, never the word "null".
        CustomSnackBar::success(Converter::replyMessages(*accepted));
    }
    finishSubmit();
}

QCoro::Task<> TicketController::submitTicket(QWidget *context)
{
    TicketCreateModel ticket{titleController->text(), descriptionController->text(), ticketTypeController->text()};
    // Checks run in form order and only the first missing field is reported. For example, an empty
    // title and an empty description produce only the subject message.
    const QString missing = ticket.title.isEmpty()          ? QStringLiteral("Please, Enter Ticket Subject.")
                            : ticket.ticketTypeId.isEmpty() ? QStringLiteral("Please, Select Ticket Type.")
                            : ticket.description.isEmpty()  ? QStringLiteral("Please, fill up Ticket Description field")
                                                            : QString();
    if (!missing.isEmpty()) {
        CustomSnackBar::error({missing});
        co_return;
    }
    const tk::Guard alive(this);
    // The ticket is moved into the request and not used afterwards.
    const std::optional<QString> accepted = co_await send(ticketRepo->createTicket(std::move(ticket)), context);
    if (!alive)
        co_return;
    if (accepted) {
        // An accepted ticket reloads the list through initialData, with shouldLoad at its default
        // of true, before the message shows.
        co_await initialData();
        if (!alive)
            co_return;
        // A success without a message shows the bar alone, never the word "null".
        CustomSnackBar::success(Converter::replyMessages(*accepted));
    }
    finishSubmit();
}

QCoro::Task<std::optional<QString>> TicketController::send(QCoro::Task<ResponseModel> request, QWidget *context)
{
    const tk::Guard alive(this);
    // The QPointer becomes null if the sheet widget is destroyed while the request runs, so the
    // closing step below then skips it.
    const QPointer<QWidget> sheet(context);
    isSubmitLoading = true;
    notify();
    const ResponseModel reply = co_await std::move(request);
    if (!alive)
        co_return std::nullopt;
    // Any status other than 200 shows the transport message and counts as a refusal.
    if (reply.statusCode != 200) {
        CustomSnackBar::error({reply.message});
        co_return std::nullopt;
    }
    std::optional<AuthorizationResponseModel> answer;
    try {
        // Any exception from the read, not only ReadError, leaves answer empty and falls into the
        // refusal below.
        answer = readReply<AuthorizationResponseModel>(reply);
    } catch (const std::exception &) {
    }
    if (!answer || !answer->success) {
        // An answer that cannot be read, or says nothing of success, is refused like a "false".
        CustomSnackBar::error({});
        co_return std::nullopt;
    }
    if (!*answer->success) {
        // A refusal without a message reads as the word "null"; the user gets the usual text.
        CustomSnackBar::error(Converter::replyMessages(answer->message));
        co_return std::nullopt;
    }
    // An overlay id of zero closes nothing.
    if (sheet)
        if (const int overlay = tk::nav().overlayOf(sheet))
            tk::nav().closeOverlay(overlay);
    // The message can be the word "null" when the reply had none; callers pass it through
    // Converter::replyMessages.
    co_return answer->message;
}

void TicketController::finishSubmit()
{
    isSubmitLoading = false;
    notify();
}
