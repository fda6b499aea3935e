/*
 * Support-ticket requests: reads go through RecordRepo's get, lists with their model's reader,
 * while the reply and the new ticket go through a static post that takes the client, reloads the
 * token and sends a form.
 */
#include "data/repo/ticket/ticket_repo.h"

#include "data/model/ticket/tickets_model.h"

#include "core/utils/url_container.h"

TicketRepo::TicketRepo(ApiClient *apiClient, QObject *parent) : RecordRepo(apiClient, parent) {}

QCoro::Task<ResponseModel> TicketRepo::getAllTickets()
{
    // The reader makes the list reply come back parsed as TicketsModel.
    return get(QStringLiteral("tickets"), readerOf<TicketsModel>());
}

QCoro::Task<ResponseModel> TicketRepo::getTicketDetails(const QString &id)
{
    // recordPath joins the resource and the id; no reader is passed.
    return get(recordPath(QStringLiteral("tickets"), id));
}

QCoro::Task<ResponseModel> TicketRepo::postTicketReply(QString id, QString text)
{
    // The client is handed over because post is static and keeps no pointer to this repository.
    return post(apiClient, recordPath(QStringLiteral("tickets"), id, QStringLiteral("comment")),
                {{QStringLiteral("description"), text}});
}

QCoro::Task<ResponseModel> TicketRepo::createTicket(TicketCreateModel ticket)
{
    // The fields go in this order, and each is URL-encoded by the client.
    return post(apiClient, QStringLiteral("tickets"),
                {{QStringLiteral("title"), ticket.title},
                 {QStringLiteral("description"), ticket.description},
                 {QStringLiteral("ticket_type_id"), ticket.ticketTypeId}});
}

QCoro::Task<ResponseModel> TicketRepo::getTicketTypes()
{
    // A fixed sub-path, read without a reader.
    return get(QStringLiteral("tickets/ticket_types"));
}

QCoro::Task<ResponseModel> TicketRepo::post(ApiClient *api, QString path, FormBody body)
{
    // The repository may go with its route while this waits; the client is permanent.
    co_await api->initToken();
    // The base URL is prefixed to the path as given; passHeader sends the Authorization header
    // whenever a token was stored.
    co_return co_await api->request(UrlContainer::baseUrl() + path, QStringLiteral("post"), std::move(body),
                                    {.passHeader = true});
}
