#pragma once
// The one gateway between the application and the server. Every outcome of a request —
// reply, error status, time-out, transport or format failure — comes back as a ResponseModel;
// nothing leaves request() as an exception.

#include "data/model/global/response_model.h"
#include "data/services/reply_decoder.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <boost/json/object.hpp>
#include <deque>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <variant>

namespace tk {
class SettingsStore;
class CredentialStore;
} // namespace tk

// One recorded call of the call log.
struct ApiLogEntry {
    QDateTime time; // local time the reply or the failure arrived
    QString method; // the method word in upper case
    QString url;
    int statusCode = 0;
    qint64 durationMs = 0;
    QString preview;
};

// Form fields in their order; every value is text.
using FormBody = QList<QPair<QString, QString>>;

// The body map of a request: form fields, or a JSON map whose values must all be texts (the
// operations screens keep their data as JSON).
struct RequestParams {
    RequestParams() = default;
    RequestParams(FormBody f) : form(std::move(f)) {} // NOLINT: implicit by design
    RequestParams(boost::json::object o) : map(std::move(o)) {} // NOLINT
    std::optional<FormBody> form;
    std::optional<boost::json::object> map;
};

// The named switches of request().
struct RequestOptions {
    bool passHeader = false;       // send the access token
    bool isOnlyAcceptType = false; // send no token even so
};

using Headers = QList<QPair<QByteArray, QByteArray>>;

class ApiClient : public QObject {
    Q_OBJECT
public:
    explicit ApiClient(tk::SettingsStore *sharedPreferences, QObject *parent = nullptr);

    tk::SettingsStore *sharedPreferences;
    QList<ApiLogEntry> apiLogs;
    QString token;
    QString tokenType;
    // 25 seconds; a member so that tests can wait less.
    int timeoutMs = 25000;
    // No reply whose body is longer than this, unpacked, is read: it ends as a format failure,
    // however well it compresses. A member so that tests can use a small one. 256 MiB, raised
    // from the earlier 64 MiB, which kept a large organisation from ever opening its invoice
    // list (50,000 invoices are a 73 MB reply); it still stops a runaway reply long before it
    // can fill the memory.
    qint64 maxReplyBytes = 256 * 1024 * 1024;
    // Replies longer than this are decoded on a worker thread.
    static constexpr qsizetype kOffThreadBytes = 256 * 1024;
    // The buffer the network layer keeps for a reply's body: about as much as the UI thread
    // copies at a time while the body arrives.
    static constexpr qint64 kReadChunkBytes = 128 * 1024;
    // The most the body's buffer takes from the length a reply announces before any of the
    // body has come; past it the buffer grows with the bytes that arrive. A length is only a
    // promise: headers that announce the limit and then silence hold no more than this.
    static constexpr qsizetype kReserveBytes = 4 * 1024 * 1024;
    // Told the capacity of the body's buffer once the reply's headers are in, before any of its
    // body is read: what a request holds while it waits for the body (a seam for tests).
    std::function<void(qsizetype capacity)> bodyReserved;

    // `reader`, when given, makes the caller's record of the reply on the thread that decodes
    // it (ResponseModel::recordAs, readReply); the reply's text is then left out.
    QCoro::Task<ResponseModel> request(QString url, QString method, RequestParams params = {},
                                       RequestOptions options = {}, RecordReader reader = {});
    QCoro::Task<> initToken();
    QCoro::Task<Headers> _buildHeaders(bool isOnlyAcceptType, bool passHeader);

    // Changes server and tenant and keeps both; returns false, and changes nothing, when the
    // slug is not header-safe (below).
    QCoro::Task<bool> setDomainUrl(QString url, QString slug);

    void _recordLog(const QString &body, qint64 durationMs, const QString &method, int statusCode,
                    const QString &url);
    void clearLogs() { apiLogs.clear(); }
    QString exportLogsText() const;

    tk::CredentialStore *credentials() const;

    static constexpr int kMaxLogs = 60;
    static constexpr int kPreviewLength = int(kReplyPreviewLength);

private:
    void clearSession();

    // A place in the log for a reply that has come, filled once it is decoded.
    quint64 openLogEntry();
    void closeLogEntry(quint64 entry, const QString &preview, qint64 durationMs, const QString &method,
                       int statusCode, const QString &url);

    struct OpenLog {
        quint64 entry;
        QDateTime time;
        std::optional<ApiLogEntry> closed;
    };
    std::deque<OpenLog> m_openLogs;
    quint64 m_nextLogEntry = 0;
};

// Whether a text from outside may travel in a request header, and so be stored for one: visible
// ASCII and blanks only. A line break would start a header of the sender's choosing.
bool isHeaderSafe(const QString &value);

// Whether a tenant slug may travel in a header (the rule of isHeaderSafe).
bool isSendableSlug(const QString &slug);
