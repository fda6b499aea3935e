#pragma once
// The shape every record module's controller shares. A module declares its repository, its
// models under their own names and what it does beyond the shape; the loads themselves are
// these:
//
//  - initialData(shouldLoad): the loading flag raised to `shouldLoad` (a pull-to-refresh keeps
//    the list on screen), the list load awaited, the stored settings read, the flag cleared;
//  - a list load takes any reply text that reads, whatever its status (an error reply reads
//    with "success" false and the list shows its no-data state); every other failure keeps the
//    previous model;
//  - a details load takes only status 200 and shows the result's message otherwise; a reply
//    that cannot be read keeps the previous model;
//  - a load that did not bring a record the server gave as a success says so, once, in the
//    error snack bar: the result's message (a time-out, a lost connection, a refusal), or for a
//    reply that could not be read the module's own prefix and why, else "Bad Response Format!".
//    A failure never passes for an empty list or an empty record.
//
// Every load ends with the loading flag cleared and one notify. The registry may drop a
// controller with its route while a request runs, so nothing touches it after a reply unless
// it is still there.
//
// Loads of one model race (a record opened soon after another, whose large reply is still
// being decoded on a worker; a pull during the first load): only the reply to the newest
// request for a model is taken. The reply to an older one, whenever it comes, changes nothing
// at all, not even the loading flag, which stays up for the newest.

#include "data/model/global/response_model.h"
#include "data/services/reply_decoder.h"
#include "tk/controller.h"
#include "tk/decimal.h"
#include "tk/record.h"
#include "tk/translations.h"

#include <functional>
#include <map>
#include <qcoro/qcorotask.h>

class ApiClient;
namespace tk {
class SettingsStore;
}

class RecordController : public tk::Controller {
    Q_OBJECT
public:
    // One flag for every load of the controller: list, details and their neighbours.
    bool isLoading = true;

    // The id whose details the controller holds: set when a details reply has been read. A
    // screen opened for another record whose load failed can tell that what is held belongs
    // to an earlier one and show its empty state instead.
    std::optional<QString> detailsId;
    bool holdsDetailsOf(const QString &id) const { return detailsId && *detailsId == id; }

protected:
    explicit RecordController(ApiClient *apiClient, QObject *parent = nullptr);

    struct DetailsRule {
        // Status 200 with an empty body counts as a refused request.
        bool needsBody = true;
        // Shown before the description of a reply that cannot be read; empty: the reply's
        // format failure is shown instead.
        QString failurePrefix;
    };

    QCoro::Task<> loadInitial(bool shouldLoad, std::function<QCoro::Task<>()> loadList);

    // `onRead` runs when the reply has replaced `model`, before the views are told.
    template <class Model>
    QCoro::Task<> loadList(QCoro::Task<ResponseModel> request, Model &model, std::function<void()> onRead = {})
    {
        const tk::Guard alive(this);
        const quint64 ticket = nextTicket(&model);
        const ResponseModel reply = co_await std::move(request);
        if (!alive || !isNewest(&model, ticket))
            co_return;
        const bool read = reply.hasBody && readInto(reply, model);
        if (read && onRead)
            onRead();
        if (!read || reply.statusCode != 200 || model.success != true)
            showError(failureOf(reply, read));
        finishLoad();
    }

    // `settle` runs once the reply has been handled, whatever it was, with whether it replaced
    // `model`.
    template <class Model>
    QCoro::Task<> loadDetails(QString id, QCoro::Task<ResponseModel> request, Model &model, DetailsRule rule,
                              std::function<void(bool read)> settle = {})
    {
        const tk::Guard alive(this);
        const quint64 ticket = nextTicket(&model);
        const ResponseModel reply = co_await std::move(request);
        if (!alive || !isNewest(&model, ticket))
            co_return;
        readStoredSettings();
        bool read = false;
        if (reply.statusCode == 200 && (!rule.needsBody || reply.hasBody)) {
            QString why;
            read = readInto(reply, model, &why);
            if (read)
                detailsId = id;
            if (!read && !rule.failurePrefix.isEmpty())
                showError(rule.failurePrefix + why);
            else if (!read || model.success != true)
                showError(failureOf(reply, read));
        } else {
            showError(reply.failureText(tk::tr("Something went wrong")));
        }
        if (settle)
            settle(read);
        finishLoad();
    }

    // The settings a module reads with its records (the currency symbol); runs after the list
    // load of initialData and after every details reply.
    virtual void readStoredSettings() {}

    tk::SettingsStore *settings() const;

    void finishLoad();

private:
    template <class Model>
    static bool readInto(const ResponseModel &reply, Model &model, QString *why = nullptr)
    {
        try {
            model = readReply<Model>(reply);
            return true;
        } catch (const std::exception &e) {
            if (why)
                *why = QString::fromUtf8(e.what());
            return false;
        }
    }
    static void showError(const QString &message);
    // What a load that did not bring a record says: the result's message, or the fallback of
    // a reply that was read (a refusal without a message) or could not be.
    static QString failureOf(const ResponseModel &reply, bool read);

    // The requests for each model, numbered: a reply is taken only when it answers the newest.
    quint64 nextTicket(const void *model) { return ++m_newestTickets[model]; }
    bool isNewest(const void *model, quint64 ticket) const { return m_newestTickets.at(model) == ticket; }

    ApiClient *m_apiClient;
    std::map<const void *, quint64> m_newestTickets;
};

// A record module that shows amounts: the stored currency symbol comes with its records.
class PricedRecordController : public RecordController {
    Q_OBJECT
public:
    // The stored "currency-symbol"; null when none is stored.
    std::optional<QString> currencySymbol;

protected:
    using RecordController::RecordController;
    void readStoredSettings() override;
};

// A record module whose details carry line items: the subtotal and the tax amounts the
// details screen shows, worked out exactly from the held record.
class LineItemsController : public PricedRecordController {
    Q_OBJECT
public:
    // The exact sum of the line totals of the held details; a total that is not a decimal
    // number counts 0.
    tk::Decimal subtotal;

    // "21", "99.98", "0".
    QString subtotalText() const;
    // The tax row's amount at `percentage` per cent of the subtotal: "240.0", "197.44", "2.1".
    QString taxAmountText(const tk::json::Text &percentage) const;

protected:
    using PricedRecordController::PricedRecordController;
};
