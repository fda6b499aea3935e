#pragma once
// The five requests of the support-ticket module.

#include "data/model/ticket/ticket_types_model.h"
#include "data/repo/common/record_repo.h"
#include "data/services/api_client.h"

class TicketRepo : public RecordRepo {
    Q_OBJECT
public:
    explicit TicketRepo(ApiClient *apiClient, QObject *parent = nullptr);

    QCoro::Task<ResponseModel> getAllTickets();
    QCoro::Task<ResponseModel> getTicketDetails(const QString &id);
    // POST "tickets/<id>/comment" with "description".
    QCoro::Task<ResponseModel> postTicketReply(QString id, QString text);
    // POST "tickets" with "title", "description", "ticket_type_id".
    QCoro::Task<ResponseModel> createTicket(TicketCreateModel ticket);
    QCoro::Task<ResponseModel> getTicketTypes();

private:
    // Reloads the token from storage first, so a session changed since the last request counts.
    static QCoro::Task<ResponseModel> post(ApiClient *api, QString path, FormBody body);
};
