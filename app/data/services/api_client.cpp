#include "data/services/api_client.h"

#include "core/utils/settings_keys.h"
#include "core/utils/url_container.h"
#include "data/model/authorization/authorization_response_model.h"
#include "data/services/log_preview.h"
#include "tk/credential_store.h"
#include "tk/http.h"
#include "tk/json.h"
#include "tk/navigator.h"
#include "tk/settings_store.h"
#include "tk/translations.h"

#include <QElapsedTimer>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>
#include <boost/json/array.hpp>
#include <memory>
#include <qcoro/qcoronetworkreply.h>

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

// ---- reply decoding -----------------------------------------------------------------------

bool isTokenChar(QChar c)
{
    static const QString specials = QStringLiteral("!#$%&'*+-.^_`|~");
    return (c.unicode() < 128 && c.isLetterOrNumber()) || specials.contains(c);
}

bool isToken(const QString &s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (!isTokenChar(c))
            return false;
    return true;
}

struct MediaType {
    QString type, subtype;
    std::optional<QString> charset;
};

// "type/subtype; name=value; ...", or a failure description.
std::variant<MediaType, QString> parseMediaType(const QString &header)
{
    const QString text = header.trimmed();
    const qsizetype semicolon = text.indexOf(QLatin1Char(';'));
    const QString essence = (semicolon < 0 ? text : text.left(semicolon)).trimmed();
    const qsizetype slash = essence.indexOf(QLatin1Char('/'));
    MediaType media;
    if (slash < 0 || !isToken(essence.left(slash).trimmed()) || !isToken(essence.mid(slash + 1).trimmed()))
        return QStringLiteral("Invalid media type \"%1\"").arg(header);
    media.type = essence.left(slash).trimmed().toLower();
    media.subtype = essence.mid(slash + 1).trimmed().toLower();
    qsizetype i = semicolon < 0 ? text.size() : semicolon + 1;
    while (i < text.size()) {
        while (i < text.size() && text[i].isSpace())
            ++i;
        if (i >= text.size())
            break;
        const qsizetype eq = text.indexOf(QLatin1Char('='), i);
        if (eq < 0)
            return QStringLiteral("Invalid media type parameter in \"%1\"").arg(header);
        const QString name = text.mid(i, eq - i).trimmed();
        if (!isToken(name))
            return QStringLiteral("Invalid media type parameter in \"%1\"").arg(header);
        i = eq + 1;
        QString value;
        if (i < text.size() && text[i] == QLatin1Char('"')) {
            ++i;
            bool closed = false;
            while (i < text.size()) {
                if (text[i] == QLatin1Char('\\') && i + 1 < text.size()) {
                    value += text[i + 1];
                    i += 2;
                } else if (text[i] == QLatin1Char('"')) {
                    closed = true;
                    ++i;
                    break;
                } else {
                    value += text[i++];
                }
            }
            if (!closed)
                return QStringLiteral("Unterminated quoted string in \"%1\"").arg(header);
        } else {
            while (i < text.size() && text[i] != QLatin1Char(';'))
                value += text[i++];
            value = value.trimmed();
            if (!isToken(value))
                return QStringLiteral("Invalid media type parameter in \"%1\"").arg(header);
        }
        while (i < text.size() && text[i].isSpace())
            ++i;
        if (i < text.size()) {
            if (text[i] != QLatin1Char(';'))
                return QStringLiteral("Invalid media type parameter in \"%1\"").arg(header);
            ++i;
        }
        if (name.compare(QLatin1String("charset"), Qt::CaseInsensitive) == 0)
            media.charset = value;
    }
    return media;
}

enum class Charset { Utf8, Latin1, Ascii };

// The registered names and aliases of the three character sets a reply may name.
std::optional<Charset> charsetByName(const QString &name)
{
    static const QHash<QString, Charset> names{
        {QStringLiteral("utf-8"), Charset::Utf8},
        {QStringLiteral("csutf8"), Charset::Utf8},
        // Not a registered name, but servers write it for UTF-8.
        {QStringLiteral("utf8"), Charset::Utf8},
        {QStringLiteral("iso-8859-1"), Charset::Latin1},
        {QStringLiteral("iso_8859-1:1987"), Charset::Latin1},
        {QStringLiteral("iso-ir-100"), Charset::Latin1},
        {QStringLiteral("iso_8859-1"), Charset::Latin1},
        {QStringLiteral("latin1"), Charset::Latin1},
        {QStringLiteral("l1"), Charset::Latin1},
        {QStringLiteral("ibm819"), Charset::Latin1},
        {QStringLiteral("cp819"), Charset::Latin1},
        {QStringLiteral("csisolatin1"), Charset::Latin1},
        {QStringLiteral("us-ascii"), Charset::Ascii},
        {QStringLiteral("iso-ir-6"), Charset::Ascii},
        {QStringLiteral("ansi_x3.4-1968"), Charset::Ascii},
        {QStringLiteral("ansi_x3.4-1986"), Charset::Ascii},
        {QStringLiteral("iso_646.irv:1991"), Charset::Ascii},
        {QStringLiteral("iso646-us"), Charset::Ascii},
        {QStringLiteral("us"), Charset::Ascii},
        {QStringLiteral("ibm367"), Charset::Ascii},
        {QStringLiteral("cp367"), Charset::Ascii},
        {QStringLiteral("csascii"), Charset::Ascii},
        {QStringLiteral("ascii"), Charset::Ascii},
    };
    const auto it = names.constFind(name.trimmed().toLower());
    if (it == names.constEnd())
        return std::nullopt;
    return it.value();
}

// Strict UTF-8: the offset of the first byte that does not belong, or -1.
qsizetype firstInvalidUtf8(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int len;
        unsigned min;
        unsigned cp;
        if ((c & 0xE0) == 0xC0) {
            len = 2, min = 0x80, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3, min = 0x800, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4, min = 0x10000, cp = c & 0x07;
        } else {
            return i;
        }
        if (i + len > n)
            return i;
        for (int k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return i + k;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return i;
        i += len;
    }
    return -1;
}

std::variant<QString, Failure> decodeBody(const QByteArray &contentType, const QByteArray &body)
{
    Charset charset = Charset::Latin1;
    if (!contentType.isEmpty()) {
        const auto parsed = parseMediaType(QString::fromLatin1(contentType));
        if (const auto *why = std::get_if<QString>(&parsed))
            return formatFailure(*why);
        const MediaType &media = std::get<MediaType>(parsed);
        if (media.charset) {
            charset = charsetByName(*media.charset).value_or(Charset::Latin1);
        } else if ((media.type == QLatin1String("application") && media.subtype == QLatin1String("json")) ||
                   media.subtype.endsWith(QLatin1String("+json"))) {
            // JSON is UTF-8 by definition; reading it as Latin-1 would garble every non-ASCII text.
            charset = Charset::Utf8;
        }
    }
    switch (charset) {
    case Charset::Utf8: {
        const qsizetype bad = firstInvalidUtf8(body);
        if (bad >= 0)
            return formatFailure(QStringLiteral("Invalid UTF-8 byte (at offset %1)").arg(bad));
        return QString::fromUtf8(body);
    }
    case Charset::Ascii:
        for (qsizetype i = 0; i < body.size(); ++i)
            if (static_cast<unsigned char>(body[i]) > 127)
                return formatFailure(QStringLiteral("Invalid value in input: %1 (at offset %2)")
                                         .arg(static_cast<unsigned char>(body[i]))
                                         .arg(i));
        return QString::fromLatin1(body);
    case Charset::Latin1:
        break;
    }
    return QString::fromLatin1(body);
}

// ---- reply reading ------------------------------------------------------------------------

std::optional<bj::object> parseObject(const QString &text)
{
    try {
        bj::value v = tk::json::parse(text);
        if (v.is_object())
            return std::move(v.get_object());
    } catch (const tk::json::ReadError &) {
    }
    return std::nullopt;
}

bool reportsInvalidToken(const QString &message)
{
    const QString lower = message.toLower();
    return lower.contains(QLatin1String("unauthorized")) || lower.contains(QLatin1String("token is missing")) ||
           lower.contains(QLatin1String("token is invalid"));
}

struct Mapped {
    ResponseModel result;
    bool clearSession = false;
};

Mapped mapStatus(int status, const QString &text, bool passHeader)
{
    Mapped m;
    m.result.statusCode = status;
    m.result.responseJson = text;
    if (status == 200) {
        const auto object = parseObject(text);
        const bj::value *success = object ? object->if_contains("success") : nullptr;
        if (success && success->is_bool() && !success->get_bool()) {
            const bj::value *message = object->if_contains("message");
            const QString text = (message && !message->is_null()) ? tk::json::textForm(*message)
                                                                  : QStringLiteral("Operation failed");
            m.result.message = text;
            if (passHeader && reportsInvalidToken(text)) {
                m.result.statusCode = 401;
                m.clearSession = true;
            }
        } else {
            m.result.message = QStringLiteral("Success");
        }
    } else if (status == 401) {
        m.result.message = tk::tr("Unauthorized");
        if (const auto object = parseObject(text)) {
            try {
                tk::json::readObject<AuthorizationResponseModel>(*object);
                const bj::value *message = object->if_contains("message");
                if (message && !message->is_null() && !tk::json::textForm(*message).isEmpty())
                    m.result.message = tk::json::textForm(*message);
            } catch (const tk::json::ReadError &) {
            }
        }
        m.clearSession = passHeader;
    } else if (status == 500) {
        m.result.message = tk::tr("Server Error");
    } else {
        const auto object = parseObject(text);
        const bj::value *message = object ? object->if_contains("message") : nullptr;
        m.result.message = (message && !message->is_null()) ? tk::json::textForm(*message)
                                                            : tk::tr("Something went wrong");
    }
    return m;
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

// Whether the network layer's error only reports the reply's own HTTP status (400, 407, 418 ...):
// such a reply is whole and goes through the status table like any other. Every other error
// means the transfer itself broke, even where a status line had arrived before.
bool reportsHttpStatus(QNetworkReply::NetworkError e)
{
    switch (e) {
    case QNetworkReply::NoError:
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
    const auto stored = co_await credentials()->read(SettingsKeys::accessToken);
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
        co_await initToken();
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

QCoro::Task<ResponseModel> ApiClient::request(QString url, QString method, RequestParams params, RequestOptions options)
{
    QElapsedTimer watch;
    auto fail = [&](const Failure &f) {
        _recordLog(f.preview, watch.isValid() ? watch.elapsed() : 0, method, f.status, url);
        return ResponseModel{f.status, f.message, QString()};
    };

    // 1. The URL and the headers.
    const QUrl target(url, QUrl::StrictMode);
    if (!target.isValid() || target.isRelative() || target.host().isEmpty())
        co_return fail(formatFailure(QStringLiteral("Invalid URL \"%1\"").arg(url)));
    const Headers headers = co_await _buildHeaders(options.isOnlyAcceptType, options.passHeader);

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

    bool timedOut = false;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer); // a coarse timer may fire up to 5 % early
    QObject::connect(&timer, &QTimer::timeout, raw, [&timedOut, raw] {
        timedOut = true;
        raw->abort();
    });
    timer.start(timeoutMs);
    if (!raw->isFinished())
        co_await qCoro(raw).waitForFinished();
    timer.stop();

    // 4.-5. The outcome, decoded.
    if (timedOut)
        co_return fail({QStringLiteral("Request timeout (25s)"), 408,
                        QStringLiteral("Connection timed out. Please check workspace server URL.")});
    const auto error = raw->error();
    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || !reportsHttpStatus(error)) {
        if (isSocketError(error))
            co_return fail(socketFailure(raw->errorString()));
        co_return fail(otherFailure(raw->errorString()));
    }
    const QByteArray bytes = raw->readAll();
    auto decoded = decodeBody(raw->rawHeader("Content-Type"), bytes);
    if (auto *f = std::get_if<Failure>(&decoded))
        co_return fail(*f);
    const QString text = std::get<QString>(decoded);

    // 6. Every reply is recorded before its status is examined.
    const int httpStatus = status.toInt();
    _recordLog(text, watch.elapsed(), method, httpStatus, url);

    // 7.-8. The status table, and the end of the session on an invalid token.
    Mapped mapped = mapStatus(httpStatus, text, options.passHeader);
    if (mapped.clearSession)
        clearSession();
    co_return mapped.result;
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
    QString text = logpreview::withoutTokens(body);
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
    QString preview = text.replace(whiteSpace, QStringLiteral(" ")).trimmed();
    if (preview.size() > kPreviewLength) {
        // Never half a character: a pair of surrogates stays whole or goes whole.
        const qsizetype keep = preview[kPreviewLength - 1].isHighSurrogate() ? kPreviewLength - 1 : kPreviewLength;
        preview = preview.left(keep) + QStringLiteral("...");
    }

    apiLogs.prepend({QDateTime::currentDateTime(), method.toUpper(), url, statusCode, durationMs, preview});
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
