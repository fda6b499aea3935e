#include "data/services/api_client.h"

#include "core/utils/settings_keys.h"
#include "core/utils/url_container.h"
#include "data/model/authorization/authorization_response_model.h"
#include "data/services/log_preview.h"
#include "data/services/reply_body.h"
#include "data/services/reply_decoder.h"
#include "tk/credential_store.h"
#include "tk/http.h"
#include "tk/json.h"
#include "tk/navigator.h"
#include "tk/settings_store.h"
#include "tk/translations.h"
#include "tk/worker.h"

#include <QElapsedTimer>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <boost/json/array.hpp>
#include <chrono>
#include <memory>
#include <qcoro/qcoronetworkreply.h>
#include <qcoro/qcorotimer.h>

namespace bj = boost::json;

namespace {

// A failure of steps 1 to 5 of a request: what the log shows, its status, and the result.
struct Failure {
    QString preview;
    int status;
    QString message;
};

Failure formatFailure(const QString &what)
{
    return {QStringLiteral("FormatException: ") + what, 400, tk::tr("Bad Response Format!")};
}

Failure otherFailure(const QString &what)
{
    return {what, 499, tk::tr("Something went wrong") + QStringLiteral(": ") + what};
}

Failure socketFailure(const QString &what)
{
    return {QStringLiteral("SocketException: ") + what, 503, tk::tr("No internet connection")};
}

// ---- body encoding ------------------------------------------------------------------------

QByteArray formEncode(const QString &text)
{
    QByteArray out;
    for (const char c : text.toUtf8()) {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '*' ||
            u == '-' || u == '.' || u == '_') {
            out += char(u);
        } else if (u == ' ') {
            out += '+';
        } else {
            out += '%';
            out += QByteArray::number(u, 16).rightJustified(2, '0').toUpper();
        }
    }
    return out;
}

// The URL-encoded form of the body, or the failure of a value that is not text.
std::variant<QByteArray, Failure> encodeBody(const RequestParams &params)
{
    QByteArray body;
    auto add = [&body](const QString &key, const QString &value) {
        if (!body.isEmpty())
            body += '&';
        body += formEncode(key) + '=' + formEncode(value);
    };
    if (params.form) {
        for (const auto &[key, value] : *params.form)
            add(key, value);
    } else if (params.map) {
        for (const auto &kv : *params.map) {
            const QString key = tk::json::toQString(kv.key());
            if (!kv.value().is_string())
                return otherFailure(QStringLiteral("type '%1' is not a subtype of type 'String' (field \"%2\")")
                                        .arg(QString::fromLatin1(tk::json::kindName(kv.value())), key));
            add(key, tk::json::toQString(kv.value().get_string()));
        }
    }
    return body;
}

// The reply decoded on the thread pool; the input is handed over here, outside the request's
// coroutine frame, so the frame keeps nothing of it.
QFuture<std::shared_ptr<DecodedReply>> decodeOnWorker(ReplyInput input)
{
    return tk::onWorker([input = std::move(input)]() mutable { return decodeReply(std::move(input)); });
}

// The result of a request whose client was deleted under it; nothing of it is logged, for the
// log went with the client.
ResponseModel clientGone()
{
    const Failure f = otherFailure(QStringLiteral("Operation canceled"));
    return ResponseModel{.statusCode = f.status, .message = f.message};
}

// Network-layer and proxy failures are the socket family; HTTP status errors carry a reply.
bool isSocketError(QNetworkReply::NetworkError e)
{
    switch (e) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::UnknownProxyError:
        return true;
    default:
        return false;
    }
}

// The length of the body as the reply announces it, as it comes over the connection (compressed,
// where it is). Where a transfer coding frames the body (chunked, or any other), a length the
// reply also names is not the body's (HTTP/1.1 message framing; some proxies send both): the
// coding alone says where the body ends.
std::optional<qint64> announcedLength(const QNetworkReply &reply)
{
    if (reply.hasRawHeader("Transfer-Encoding"))
        return std::nullopt;
    const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
    if (!length.isValid())
        return std::nullopt;
    return length.toLongLong();
}

// Whether fewer bytes came than the reply announced. Some statuses have no body whatever their
// header says.
bool cutShort(const QNetworkReply &reply, int httpStatus, qint64 received)
{
    if (httpStatus < 200 || httpStatus == 204 || httpStatus == 304)
        return false;
    const std::optional<qint64> length = announcedLength(reply);
    return length && received < *length;
}

// Whether the network layer's error only reports the reply's own HTTP status (400, 407, 418 ...):
// such a reply is whole and goes through the status table like any other. The layer raises
// these errors for error statuses alone; with a status that is none (a 200 whose body it could
// not unpack reports the same error as a 418) the error is about the body. Every other error
// means the transfer itself broke, even where a status line had arrived before.
bool reportsHttpStatus(QNetworkReply::NetworkError e, int httpStatus)
{
    if (e == QNetworkReply::NoError)
        return true;
    if (httpStatus < 400)
        return false;
    switch (e) {
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::ContentAccessDenied:
    case QNetworkReply::ContentOperationNotPermittedError:
    case QNetworkReply::ContentNotFoundError:
    case QNetworkReply::AuthenticationRequiredError:
    case QNetworkReply::ContentReSendError:
    case QNetworkReply::ContentConflictError:
    case QNetworkReply::ContentGoneError:
    case QNetworkReply::UnknownContentError:
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::InternalServerError:
    case QNetworkReply::OperationNotImplementedError:
    case QNetworkReply::ServiceUnavailableError:
    case QNetworkReply::UnknownServerError:
        return true;
    default:
        return false;
    }
}

} // namespace

bool isHeaderSafe(const QString &value)
{
    for (const QChar c : value)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    return true;
}

bool isSendableSlug(const QString &slug)
{
    return isHeaderSafe(slug);
}

ApiClient::ApiClient(tk::SettingsStore *store, QObject *parent) : QObject(parent), sharedPreferences(store)
{
    if (store)
        if (const auto stored = store->getString(SettingsKeys::domainUrl))
            if (const QString url = stored->trimmed(); !url.isEmpty())
                UrlContainer::domainUrl = url;
}

tk::CredentialStore *ApiClient::credentials() const
{
    return tk::CredentialStore::instance();
}

QCoro::Task<> ApiClient::initToken()
{
    const QPointer<ApiClient> self(this);
    const auto stored = co_await credentials()->read(SettingsKeys::accessToken);
    if (!self)
        co_return;
    if (stored) {
        token = *stored;
        const auto type = sharedPreferences ? sharedPreferences->getString(SettingsKeys::accessType) : std::nullopt;
        tokenType = (type && !type->isEmpty()) ? *type : SettingsKeys::defaultTokenType;
    } else {
        token = QString();
        tokenType = SettingsKeys::defaultTokenType;
    }
}

QCoro::Task<Headers> ApiClient::_buildHeaders(bool isOnlyAcceptType, bool passHeader)
{
    Headers headers;
    headers.append(qMakePair(QByteArray("Accept"), QByteArray("application/json")));
    if (passHeader) {
        const QPointer<ApiClient> self(this);
        co_await initToken();
        if (!self)
            co_return headers;
        const QString authorization = (tokenType + QLatin1Char(' ') + token).trimmed();
        if (!isOnlyAcceptType && !token.isEmpty() && isHeaderSafe(authorization))
            headers.append(qMakePair(QByteArray("Authorization"), authorization.toLatin1()));
    }
    if (sharedPreferences)
        if (const auto slug = sharedPreferences->getString(SettingsKeys::tenantSlug))
            if (const QString trimmed = slug->trimmed(); !trimmed.isEmpty() && isHeaderSafe(trimmed))
                headers.append(qMakePair(QByteArray("X-Tenant-Slug"), trimmed.toLatin1()));
    co_return headers;
}

void ApiClient::clearSession()
{
    if (sharedPreferences)
        sharedPreferences->setBool(SettingsKeys::rememberMe, false);
    credentials()->remove(SettingsKeys::accessToken); // not awaited
    tk::nav().offAll(QStringLiteral("/login_screen"));
}

QCoro::Task<ResponseModel> ApiClient::request(QString url, QString method, RequestParams params, RequestOptions options,
                                             RecordReader reader)
{
    // The client may be deleted while its request is under way (its screen, or a test's world,
    // goes): from then on the request touches nothing of it and ends as soon as it can.
    const QPointer<ApiClient> self(this);
    const qint64 limit = maxReplyBytes;
    const auto reserved = bodyReserved;
    QElapsedTimer watch;
    auto fail = [&](const Failure &f) {
        _recordLog(f.preview, watch.isValid() ? watch.elapsed() : 0, method, f.status, url);
        return ResponseModel{.statusCode = f.status, .message = f.message};
    };

    // 1. The URL and the headers.
    const QUrl target(url, QUrl::StrictMode);
    if (!target.isValid() || target.isRelative() || target.host().isEmpty())
        co_return fail(formatFailure(QStringLiteral("Invalid URL \"%1\"").arg(url)));
    const Headers headers = co_await _buildHeaders(options.isOnlyAcceptType, options.passHeader);
    if (!self)
        co_return clientGone();

    const bool withBody = method == QLatin1String("post") || method == QLatin1String("put") ||
                          method == QLatin1String("update");
    QByteArray body;
    if (withBody) {
        auto encoded = encodeBody(params);
        if (auto *f = std::get_if<Failure>(&encoded))
            co_return fail(*f);
        body = std::get<QByteArray>(encoded);
    }

    // 2.-3. Send with the time-out.
    watch.start();
    QNetworkRequest req(target);
    // One request, to the server it was meant for: a redirect is a reply like any other, so the
    // password and the token never travel on to another origin.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    for (const auto &[name, value] : headers)
        req.setRawHeader(name, value);
    // The client unpacks what it asked for itself (ReplyBody); the network layer leaves a reply
    // as it came when the request names its codings.
    req.setRawHeader("Accept-Encoding", ReplyBody::kAcceptedCodings);
    if (withBody)
        req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded; charset=utf-8"));
    QNetworkAccessManager *client = tk::Http::client();
    QNetworkReply *raw = nullptr;
    if (method == QLatin1String("post"))
        raw = client->post(req, body);
    else if (method == QLatin1String("put"))
        raw = client->put(req, body);
    else if (method == QLatin1String("delete"))
        raw = client->deleteResource(req);
    else if (method == QLatin1String("update"))
        raw = client->sendCustomRequest(req, QByteArrayLiteral("PATCH"), body);
    else
        raw = client->get(req);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(raw, [](QNetworkReply *r) { r->deleteLater(); });
    // A deleted client's request is aborted, from the event loop rather than from inside the
    // deletion, so its coroutine ends at once instead of waiting out the time-out.
    QObject::connect(this, &QObject::destroyed, raw, &QNetworkReply::abort, Qt::QueuedConnection);

    bool timedOut = false;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer); // a coarse timer may fire up to 5 % early
    QObject::connect(&timer, &QTimer::timeout, raw, [&timedOut, raw] {
        timedOut = true;
        raw->abort();
    });
    // The body is taken as it arrives, read straight into one buffer (unpacked on the way when
    // it is compressed), and no more of it than maxReplyBytes: a runaway reply cannot fill the
    // memory. The buffer reserves at most kReserveBytes of the announced length and grows as
    // the bytes come, so headers that announce a huge body hold next to nothing while it does
    // not come. Each step takes a piece and leaves the rest to a later turn of the event loop,
    // so however much of the body the network layer holds when the UI thread gets to it, no
    // single event copies it whole. (The timer is the connections' context: they end with this
    // call.)
    ReplyBody incoming(limit);
    std::optional<QString> refused; // why the body is not read on
    auto refuse = [&refused, raw](QString why) {
        refused = std::move(why);
        // Not from inside the reply's own signal: the abort ends the wait of this very call.
        QMetaObject::invokeMethod(raw, &QNetworkReply::abort, Qt::QueuedConnection);
    };
    QObject::connect(raw, &QNetworkReply::metaDataChanged, &timer, [&, raw] {
        if (auto why = incoming.begin(raw->rawHeader("Content-Encoding"), announcedLength(*raw), kReserveBytes))
            refuse(*why);
        if (reserved)
            reserved(incoming.capacity());
        // Left to itself the network layer gathers whatever arrives while the UI thread is busy
        // and hands it over in one piece, tens of megabytes of a large reply at once; with a
        // bounded buffer it hands the body over as it comes, a chunk at a time. Not for a
        // sign-in challenge (401, 407): there the network layer stops at the buffer's end and
        // drops the rest of the body.
        const int status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status != 401 && status != 407)
            raw->setReadBufferSize(kReadChunkBytes);
    });
    QTimer rest;
    rest.setSingleShot(true);
    auto take = [&, raw] {
        if (refused)
            return;
        if (auto why = incoming.step(*raw))
            refuse(*why);
        else if (incoming.hasMore(*raw))
            rest.start(0);
    };
    QObject::connect(&rest, &QTimer::timeout, &timer, take);
    QObject::connect(raw, &QNetworkReply::readyRead, &timer, take);
    timer.start(timeoutMs);
    if (!raw->isFinished())
        co_await qCoro(raw).waitForFinished();
    timer.stop();
    rest.stop();
    if (!self)
        co_return clientGone();

    // 4.-5. The outcome, decoded.
    if (refused)
        co_return fail(formatFailure(*refused));
    if (timedOut)
        co_return fail({QStringLiteral("Request timeout (25s)"), 408,
                        QStringLiteral("Connection timed out. Please check workspace server URL.")});
    const auto error = raw->error();
    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || !reportsHttpStatus(error, status.toInt())) {
        if (isSocketError(error))
            co_return fail(socketFailure(raw->errorString()));
        if (status.isValid() && error == QNetworkReply::UnknownContentError)
            co_return fail(formatFailure(raw->errorString()));
        co_return fail(otherFailure(raw->errorString()));
    }
    // What the network layer still holds, a piece at each later turn of the event loop (this
    // one may have taken a piece already).
    while (!refused && incoming.hasMore(*raw)) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        if (!self)
            co_return clientGone();
        refused = incoming.step(*raw);
    }
    if (refused)
        co_return fail(formatFailure(*refused));
    const int httpStatus = status.toInt();
    // When the connection closes before the announced length has come, the network layer can
    // end the reply as if it were whole, depending on which of its events it handles first;
    // the cut body might even read as a valid, wrong value. A compressed body whose stream
    // stops short was cut off the same way, whatever length came with it. Such a reply broke
    // in transfer.
    if (cutShort(*raw, httpStatus, incoming.received()) || !incoming.complete())
        co_return fail(socketFailure(QStringLiteral("Connection closed before the whole reply arrived")));
    const qint64 durationMs = watch.elapsed();
    // The log keeps the order in which replies came, however long each takes to decode.
    const quint64 logEntry = openLogEntry();
    ReplyInput input{raw->rawHeader("Content-Type"), std::move(incoming).take(), std::move(reader)};
    reply.reset();

    // A large reply is decoded on a worker, so the window keeps answering; the caller gets it
    // back here, on the UI thread, finished. A client gone by then takes its reply with it.
    // Whatever breaks on the way (the decoding itself fails as a format failure) still closes
    // the log entry, or the log would wait for it for good.
    std::shared_ptr<DecodedReply> decoded;
    const bool onWorker = input.body.size() > kOffThreadBytes;
    try {
        if (onWorker) {
            QFuture<std::shared_ptr<DecodedReply>> pending = decodeOnWorker(std::move(input));
            decoded = co_await pending;
        } else {
            decoded = std::make_shared<DecodedReply>(decodeReply(std::move(input)));
        }
    } catch (...) {
        decoded = std::make_shared<DecodedReply>();
        decoded->formatFailure = QStringLiteral("The reply could not be decoded: ") + whatBroke(std::current_exception());
    }
    if (!self)
        co_return clientGone();
    if (decoded->formatFailure) {
        const Failure f = formatFailure(*decoded->formatFailure);
        closeLogEntry(logEntry, f.preview, durationMs, method, f.status, url);
        co_return ResponseModel{.statusCode = f.status, .message = f.message};
    }

    // 6. Every reply is recorded before its status is examined.
    closeLogEntry(logEntry, decoded->preview, durationMs, method, httpStatus, url);

    // 7.-8. The status table, and the end of the session on an invalid token.
    const MappedStatus mapped = mapStatus(httpStatus, decoded->facts, options.passHeader);
    if (mapped.clearSession)
        clearSession();
    ResponseModel result{.statusCode = mapped.statusCode, .message = mapped.message, .responseJson = std::move(decoded->text)};
    result.hasBody = decoded->hasBody;
    result.json = std::move(decoded->json);
    result.record = std::move(decoded->record);
    result.readError = std::move(decoded->readError);
    co_return result;
}

QCoro::Task<bool> ApiClient::setDomainUrl(QString url, QString slug)
{
    const QString tenant = slug.trimmed();
    if (!isHeaderSafe(tenant))
        co_return false;
    QString server = url.trimmed();
    while (server.endsWith(QLatin1Char('/')))
        server.chop(1);
    UrlContainer::domainUrl = server;
    if (sharedPreferences)
        sharedPreferences->setString(SettingsKeys::domainUrl, server);
    if (sharedPreferences) {
        if (tenant.isEmpty())
            sharedPreferences->remove(SettingsKeys::tenantSlug);
        else
            sharedPreferences->setString(SettingsKeys::tenantSlug, tenant);
    }
    co_return true;
}

void ApiClient::_recordLog(const QString &body, qint64 durationMs, const QString &method, int statusCode,
                           const QString &url)
{
    // No preview, export or clipboard may ever hold a token, whichever reply carried it.
    closeLogEntry(openLogEntry(), logpreview::preview(body, kPreviewLength), durationMs, method, statusCode, url);
}

quint64 ApiClient::openLogEntry()
{
    m_openLogs.push_back({m_nextLogEntry, QDateTime::currentDateTime(), std::nullopt});
    return m_nextLogEntry++;
}

void ApiClient::closeLogEntry(quint64 entry, const QString &preview, qint64 durationMs, const QString &method,
                              int statusCode, const QString &url)
{
    for (OpenLog &open : m_openLogs)
        if (open.entry == entry)
            open.closed = ApiLogEntry{open.time, method.toUpper(), url, statusCode, durationMs, preview};
    // Entries reach the log in the order their replies came: one waits for those before it.
    while (!m_openLogs.empty() && m_openLogs.front().closed) {
        apiLogs.prepend(*m_openLogs.front().closed);
        m_openLogs.pop_front();
    }
    while (apiLogs.size() > kMaxLogs)
        apiLogs.removeLast();
}

QString ApiClient::exportLogsText() const
{
    QString out;
    out += QStringLiteral("Active Server: ") + UrlContainer::domainUrl + QLatin1Char('\n');
    const auto slug = sharedPreferences ? sharedPreferences->getString(SettingsKeys::tenantSlug) : std::nullopt;
    out += QStringLiteral("Tenant Slug: ") + (slug ? *slug : QStringLiteral("(none)")) + QLatin1Char('\n');
    out += QStringLiteral("Logs Count: ") + QString::number(apiLogs.size()) + QLatin1Char('\n');
    out += QLatin1Char('\n');
    for (const ApiLogEntry &e : apiLogs) {
        out += QLatin1Char('[') + e.time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QStringLiteral("] ") +
               e.method + QLatin1Char(' ') + e.url + QStringLiteral(" -> HTTP ") + QString::number(e.statusCode) +
               QStringLiteral(" (") + QString::number(e.durationMs) + QStringLiteral("ms)\n");
        if (!e.preview.isEmpty())
            out += QStringLiteral("  Body: ") + e.preview + QLatin1Char('\n');
    }
    return out;
}
