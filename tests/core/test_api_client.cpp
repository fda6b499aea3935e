// The API client against the local workspace server over real HTTP.

#include "core/utils/settings_keys.h"
#include "core/utils/url_container.h"
#include "data/services/api_client.h"
#include "data/services/reply_body.h"
#include "test_support.h"
#include "tk/credential_store.h"
#include "tk/http.h"
#include "tk/navigator.h"
#include "tk/settings_store.h"

#include <QBuffer>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTcpServer>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <cstring>
#include <boost/json.hpp>

using testing::await;

namespace {
QString probeUrl(const QString &path = QStringLiteral("probe"))
{
    return UrlContainer::baseUrl() + path;
}

// Past the size from which a reply is decoded on a worker.
constexpr int kLarge = 300 * 1024;
// A small reply limit, for tests of it.
constexpr int kLimit = 1024 * 1024;

// `text` with enough blanks after it to be a large reply.
template <class Text>
Text large(const Text &text)
{
    return text + Text(kLarge, ' ');
}

devserver::ScriptedReply reply(int status, const std::string &body,
                               const std::string &type = "application/json; charset=utf-8")
{
    devserver::ScriptedReply r;
    r.status = status;
    r.body = body;
    r.contentType = type;
    return r;
}
// A reply of status 200 with a JSON body, made without the network: the body read from memory.
class BodyReply : public QNetworkReply {
public:
    BodyReply(const QNetworkRequest &request, QByteArray body, qint64 announced, QObject *parent)
        : QNetworkReply(parent), m_body(std::move(body))
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(QNetworkAccessManager::GetOperation);
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        setAttribute(QNetworkRequest::HttpStatusCodeAttribute, 200);
        setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        setHeader(QNetworkRequest::ContentLengthHeader, announced);
    }
    void abort() override {}
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_body.size() - m_at + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *data, qint64 max) override
    {
        const qint64 n = std::min<qint64>(max, m_body.size() - m_at);
        std::memcpy(data, m_body.constData() + m_at, size_t(n));
        m_at += n;
        noteRead(n);
        return n;
    }
    // Told of every read.
    virtual void noteRead(qint64) {}

    // Hands the body over as the network layer does: its headers, then, at once, the body at
    // one readyRead (or none) and the end.
    void handOver(bool readyReadFirst)
    {
        QTimer::singleShot(0, this, [this, readyReadFirst] {
            emit metaDataChanged();
            if (readyReadFirst)
                emit readyRead();
            setFinished(true);
            emit finished();
        });
    }

private:
    QByteArray m_body;
    qint64 m_at = 0;
};

// A reply as the network layer may hand one over when the server closed the connection before
// the announced length had come: finished, without an error, its body short.
class CutShortReply : public BodyReply {
public:
    CutShortReply(const QNetworkRequest &request, QByteArray body, qint64 announced, QObject *parent)
        : BodyReply(request, std::move(body), announced, parent)
    {
        handOver(true);
    }
};

// A reply as the network layer hands one over when the UI thread gets to it late: its whole
// body at once, at one readyRead or only when it has finished. Notes how much each read takes
// and, in `turns`, how many turns of the event loop had passed by then.
class HeldReply : public BodyReply {
public:
    static inline qint64 largestRead = 0;
    static inline int reads = 0;
    static inline std::vector<int> turnsAtReads;
    static inline int turns = 0;

    HeldReply(const QNetworkRequest &request, qsizetype size, bool readyReadFirst, QObject *parent)
        : BodyReply(request, R"({"success": true})" + QByteArray(size, ' '), 17 + size, parent)
    {
        handOver(readyReadFirst);
    }

protected:
    void noteRead(qint64 n) override
    {
        largestRead = std::max(largestRead, n);
        ++reads;
        turnsAtReads.push_back(turns);
    }
};

// A reply whose status is 200 and whose network layer ended it with an error about its body,
// as the layer does for a body it could not unpack.
class ContentErrorReply : public BodyReply {
public:
    ContentErrorReply(const QNetworkRequest &request, QObject *parent) : BodyReply(request, {}, 0, parent)
    {
        QTimer::singleShot(0, this, [this] {
            emit metaDataChanged();
            setError(QNetworkReply::UnknownContentError, QStringLiteral("Decompression failed: incorrect header check"));
            emit errorOccurred(QNetworkReply::UnknownContentError);
            setFinished(true);
            emit finished();
        });
    }
};

// The process's HTTP client, with paths that answer with such replies: "cut/<announced
// length>/<the body in hexadecimal>", "held/<body size>/<ready|finished>" and "content-error".
class FakingAccessManager : public QNetworkAccessManager {
protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *data) override
    {
        static const QRegularExpression cut(QStringLiteral("/cut/(\\d+)/([0-9a-f]*)$"));
        static const QRegularExpression held(QStringLiteral("/held/(\\d+)/(ready|finished)$"));
        const QString path = request.url().path();
        if (const QRegularExpressionMatch m = cut.match(path); m.hasMatch())
            return new CutShortReply(request, QByteArray::fromHex(m.captured(2).toLatin1()), m.captured(1).toLongLong(),
                                     this);
        if (const QRegularExpressionMatch m = held.match(path); m.hasMatch())
            return new HeldReply(request, m.captured(1).toLongLong(), m.captured(2) == QLatin1String("ready"), this);
        if (path.endsWith(QLatin1String("/content-error")))
            return new ContentErrorReply(request, this);
        return QNetworkAccessManager::createRequest(op, request, data);
    }
};
} // namespace

class ApiClientTest : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::World> world;

private slots:
    // Before the first request, so the process's one client is the faking one.
    void initTestCase() { tk::Http::setFactory([] { return new FakingAccessManager; }); }

    void init()
    {
        world = std::make_unique<testing::World>();
        world->stubRoutes({QStringLiteral("/home"), QStringLiteral("/login_screen")});
        tk::nav().push(QStringLiteral("/home"));
    }
    void cleanup() { world.reset(); }

    void statusTable_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("passHeader");
        QTest::addColumn<int>("resultStatus");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("sessionCleared");
        const QString invalid = R"({"success": false, "message": "Your Token Is INVALID, sign in again"})";
        QTest::newRow("invalid token, token sent") << 200 << invalid << true << 401
                                                   << "Your Token Is INVALID, sign in again" << true;
        QTest::newRow("invalid token, no token sent") << 200 << invalid << false << 200
                                                      << "Your Token Is INVALID, sign in again" << false;
        QTest::newRow("unauthorized phrase") << 200 << R"({"success": false, "message": "Unauthorized access"})"
                                             << true << 401 << "Unauthorized access" << true;
        QTest::newRow("token missing phrase") << 200 << R"({"success": false, "message": "Token is missing."})"
                                              << true << 401 << "Token is missing." << true;
        QTest::newRow("refusal") << 200 << R"({"success": false, "message": "Quota reached"})" << true << 200
                                 << "Quota reached" << false;
        QTest::newRow("refusal without message") << 200 << R"({"success": false})" << true << 200
                                                 << "Operation failed" << false;
        QTest::newRow("refusal with numeric message") << 200 << R"({"success": false, "message": 7})" << false
                                                      << 200 << "7" << false;
        QTest::newRow("success as text") << 200 << R"({"success": "false"})" << true << 200 << "Success" << false;
        QTest::newRow("json list") << 200 << R"([1, 2])" << true << 200 << "Success" << false;
        QTest::newRow("not json") << 200 << "<html>ok</html>" << true << 200 << "Success" << false;
        QTest::newRow("401 html") << 401 << "<html>nope</html>" << true << 401 << "Unauthorized" << true;
        QTest::newRow("401 no message") << 401 << R"({"success": false})" << true << 401 << "Unauthorized" << true;
        QTest::newRow("401 with message") << 401 << R"({"success": false, "message": "Session expired"})" << true
                                          << 401 << "Session expired" << true;
        QTest::newRow("401 unreadable record") << 401 << R"({"success": "no", "message": "x"})" << true << 401
                                               << "Unauthorized" << true;
        QTest::newRow("401 without token") << 401 << R"({"message": "Who are you"})" << false << 401
                                           << "Who are you" << false;
        QTest::newRow("404 numeric message") << 404 << R"({"message": 123})" << true << 404 << "123" << false;
        QTest::newRow("404 no message") << 404 << "not found" << true << 404 << "Something went wrong" << false;
        QTest::newRow("500") << 500 << R"({"message": "boom"})" << true << 500 << "Server Error" << false;
        // Statuses that the network layer reports as errors of its own still carry their reply.
        QTest::newRow("400") << 400 << R"({"message": "Validation failed"})" << true << 400 << "Validation failed"
                             << false;
        QTest::newRow("407") << 407 << R"({"message": "Proxy sign-in needed"})" << true << 407
                             << "Proxy sign-in needed" << false;
        QTest::newRow("418") << 418 << R"({"message": "Short and stout"})" << true << 418 << "Short and stout" << false;
        QTest::newRow("422") << 422 << R"({"message": {"email": ["taken"]}})" << true << 422
                             << R"({"email":["taken"]})" << false;
        QTest::newRow("429") << 429 << R"({"message": "Too Many Attempts."})" << true << 429 << "Too Many Attempts."
                             << false;
        QTest::newRow("503 with json") << 503 << R"({"message": "Down for maintenance"})" << true << 503
                                       << "Down for maintenance" << false;
        QTest::newRow("504 with html") << 504 << "<html><body>Gateway Time-out</body></html>" << true << 504
                                       << "Something went wrong" << false;
        QTest::newRow("empty message kept") << 422 << R"({"message": "  "})" << true << 422 << "  " << false;
    }
    void statusTable()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(bool, passHeader);
        QFETCH(int, resultStatus);
        QFETCH(QString, message);
        QFETCH(bool, sessionCleared);
        // A large reply is decoded on a worker; the table reads it alike.
        for (const QString &sent : {body, large(body)}) {
            world->signIn("staff@norvex.example", "Staff@2026");
            world->store->setBool(SettingsKeys::rememberMe, true);
            tk::nav().offAll(QStringLiteral("/home"));
            world->server.script("probe", reply(status, sent.toStdString()));

            const ResponseModel r =
                await(world->api->request(probeUrl(), QStringLiteral("get"), {}, {.passHeader = passHeader}));
            QCOMPARE(r.statusCode, resultStatus);
            QCOMPARE(r.message, message);
            QCOMPARE(r.responseJson, sent);
            QVERIFY(r.hasBody);
            QTRY_COMPARE(!world->storedToken().has_value(), sessionCleared);
            QCOMPARE(world->store->getBool(SettingsKeys::rememberMe), std::optional<bool>(!sessionCleared));
            QCOMPARE(tk::nav().current(), sessionCleared ? QStringLiteral("/login_screen") : QStringLiteral("/home"));
            // The log holds the real status.
            QCOMPARE(world->api->apiLogs.first().statusCode, status);
        }
    }

    // A reply whose connection closed early is a broken transfer however the network layer
    // ended it, even where the part that came reads as a valid value.
    void aReplyCutShortIsALostConnection_data()
    {
        QTest::addColumn<int>("announced");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("a number cut short") << 6 << QByteArray("12345") << 503;
        QTest::newRow("an object cut short") << 40 << QByteArray(R"({"success": tr)") << 503;
        QTest::newRow("nothing of the body") << 17 << QByteArray() << 503;
        QTest::newRow("the whole body") << 17 << QByteArray(R"({"success": true})") << 200;
    }
    void aReplyCutShortIsALostConnection()
    {
        QFETCH(int, announced);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        const QString path = QStringLiteral("cut/%1/%2").arg(announced).arg(QString::fromLatin1(body.toHex()));
        const ResponseModel r = await(world->api->request(probeUrl(path), QStringLiteral("get")));
        QCOMPARE(r.statusCode, status);
        if (status == 503) {
            QCOMPARE(r.message, QStringLiteral("No internet connection"));
            QCOMPARE(r.responseJson, QString());
            QVERIFY2(world->api->apiLogs.first().preview.startsWith(QStringLiteral("SocketException: ")),
                     qPrintable(world->api->apiLogs.first().preview));
        } else {
            QCOMPARE(r.responseJson, QStringLiteral("{\"success\": true}"));
        }
    }

    // A chunked reply whose connection closes before its last chunk, a length named or not. The
    // network layer ends it as a lost connection, or, in some orders of its events, as if it
    // were whole, and a chunked body has no length to tell it by: the part that came is then
    // the reply, which reads as no record. Either way it never passes for the whole reply.
    void aChunkedReplyCutShortIsNeverTakenWhole_data()
    {
        QTest::addColumn<QString>("namedLength"); // "" for none
        QTest::newRow("no length named") << "";
        QTest::newRow("the length of the part that comes named") << "2000";
        QTest::newRow("the whole length named") << "4000";
    }
    void aChunkedReplyCutShortIsNeverTakenWhole()
    {
        QFETCH(QString, namedLength);
        std::string body = R"({"success": true, "data": [0)";
        for (int i = 1; body.size() < 3990; ++i)
            body += "," + std::to_string(i % 10);
        body += "]}";
        body += std::string(4000 - body.size(), ' ');
        auto cut = reply(200, body);
        cut.chunked = true;
        cut.drop = true;
        if (!namedLength.isEmpty())
            cut.headers = {{"Content-Length", namedLength.toStdString()}};
        world->server.script("probe", cut);
        RecordReader reader = [](boost::json::value &&v) -> std::any { return std::make_shared<const bool>(v.is_object()); };
        const ResponseModel r = await(world->api->request(probeUrl(), QStringLiteral("get"), {}, {}, std::move(reader)));
        const ApiLogEntry &log = world->api->apiLogs.first();
        if (r.statusCode == 503) {
            QCOMPARE(r.message, QStringLiteral("No internet connection"));
            QVERIFY2(log.preview.startsWith(QStringLiteral("SocketException: ")), qPrintable(log.preview));
        } else {
            QCOMPARE(r.statusCode, 200);
            QVERIFY(!r.recordAs<bool>());
            QVERIFY(!r.readError.isEmpty());
            QVERIFY(log.preview.startsWith(QLatin1String(R"({"success": true, "data": [0,1,2)")));
        }
    }

    // The client asks for gzip and deflate and unpacks them itself as the bytes come. A reply it
    // cannot unpack is one that cannot be decoded, never an empty success; the reply limit
    // counts the unpacked bytes and is the one limit on a compressed reply's size, however well
    // it compresses; a compressed reply cut short is a lost connection, as the same reply sent
    // as it is would be.
    void compressedReplies_data()
    {
        QTest::addColumn<QString>("coding");  // of compressed(); "" for a body sent as it is
        QTest::addColumn<QString>("header");  // a Content-Encoding of the test's own; "-" for the coding's
        QTest::addColumn<QString>("shape");   // "whole", "cut", "corrupt", "two members", "data after its end"
        QTest::addColumn<int>("size");        // the unpacked body's size, blanks after a small object
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("preview"); // the log's preview starts so
        const QString ok = R"({"success": true})";
        const QString undecodable = "FormatException: The reply's compressed stream does not unpack";
        const QString lost = "SocketException: ";
        const int kBig = 256 * 1024 * 1024; // the client's own limit
        QTest::newRow("gzip") << "gzip" << "-" << "whole" << 2000 << kBig << 200 << ok;
        QTest::newRow("deflate") << "deflate" << "-" << "whole" << 2000 << kBig << 200 << ok;
        QTest::newRow("deflate as the bare stream") << "raw deflate" << "-" << "whole" << 2000 << kBig << 200 << ok;
        QTest::newRow("x-gzip, in capitals") << "gzip" << "X-GZIP" << "whole" << 2000 << kBig << 200 << ok;
        QTest::newRow("gzip after identity") << "gzip" << "identity, gzip" << "whole" << 2000 << kBig << 200 << ok;
        QTest::newRow("12 MiB at several hundred to one") << "gzip" << "-" << "whole" << 12 * 1024 * 1024 << kBig << 200 << ok;
        QTest::newRow("two gzip members") << "gzip" << "-" << "two members" << 2000 << kBig << 200 << ok;
        QTest::newRow("at the limit") << "gzip" << "-" << "whole" << kLimit << kLimit << 200 << ok;
        QTest::newRow("one byte over the limit") << "gzip" << "-" << "whole" << kLimit + 1 << kLimit << 400
                                                 << QStringLiteral("FormatException: Reply larger than %1 bytes").arg(kLimit);
        QTest::newRow("far over the limit") << "deflate" << "-" << "whole" << 40 * kLimit << kLimit << 400
                                            << QStringLiteral("FormatException: Reply larger than %1 bytes").arg(kLimit);
        QTest::newRow("corrupt gzip") << "gzip" << "-" << "corrupt" << 2000 << kBig << 400 << undecodable;
        QTest::newRow("corrupt deflate") << "deflate" << "-" << "corrupt" << 2000 << kBig << 400 << undecodable;
        QTest::newRow("gzip named, the body as it is") << "" << "gzip" << "whole" << 2000 << kBig << 400 << undecodable;
        QTest::newRow("data after the end of a deflate stream") << "deflate" << "-" << "data after its end" << 2000 << kBig
                                                                << 400 << undecodable;
        QTest::newRow("a coding not asked for") << "" << "br" << "whole" << 2000 << kBig << 400
                                                << "FormatException: The reply's content coding \"br\"";
        QTest::newRow("coded twice") << "gzip" << "gzip, gzip" << "whole" << 2000 << kBig << 400
                                     << "FormatException: The reply's content coding";
        QTest::newRow("gzip cut short") << "gzip" << "-" << "cut" << 2000 << kBig << 503 << lost;
        QTest::newRow("gzip cut short, large") << "gzip" << "-" << "cut" << 12 * 1024 * 1024 << kBig << 503 << lost;
        QTest::newRow("deflate cut short, chunked") << "deflate" << "-" << "cut chunked" << 300 * 1024 << kBig << 503 << lost;
    }
    void compressedReplies()
    {
        QFETCH(QString, coding);
        QFETCH(QString, header);
        QFETCH(QString, shape);
        QFETCH(int, size);
        QFETCH(int, limit);
        QFETCH(int, status);
        QFETCH(QString, preview);
        world->api->maxReplyBytes = limit;
        const std::string ok = R"({"success": true})";
        std::string text = ok + std::string(size_t(size) - ok.size(), ' ');
        // Sent as the server put it: compressed by the test where the shape needs bytes of its
        // own, else by the local server.
        auto sent = reply(200, text);
        if (shape == QLatin1String("two members")) {
            const size_t half = text.size() / 2;
            sent.body = devserver::compressed(text.substr(0, half), "gzip") + devserver::compressed(text.substr(half), "gzip");
            sent.headers = {{"Content-Encoding", "gzip"}};
        } else if (shape == QLatin1String("corrupt")) {
            std::string packed = devserver::compressed(text, coding.toStdString());
            for (size_t i = packed.size() / 3; i < packed.size() / 3 + 8; ++i)
                packed[i] = char(packed[i] ^ 0x5A);
            sent.body = packed;
            sent.headers = {{"Content-Encoding", coding.toStdString()}};
        } else if (shape == QLatin1String("data after its end")) {
            sent.body = devserver::compressed(text, coding.toStdString()) + "trailing";
            sent.headers = {{"Content-Encoding", coding.toStdString()}};
        } else if (header != QLatin1String("-")) {
            sent.body = coding.isEmpty() ? text : devserver::compressed(text, coding.toStdString());
            sent.headers = {{"Content-Encoding", header.toStdString()}};
        } else {
            sent.contentEncoding = coding.toStdString();
        }
        sent.drop = shape.startsWith(QLatin1String("cut"));
        sent.chunked = shape == QLatin1String("cut chunked");
        // A cut body announces the length it would have had.
        if (sent.drop && !sent.chunked)
            sent.announcedLength = devserver::compressed(text, coding.toStdString()).size();
        world->server.script("probe", sent);

        const ResponseModel r = await(world->api->request(probeUrl(), QStringLiteral("get")));
        const ApiLogEntry &log = world->api->apiLogs.first();
        QVERIFY2(log.preview.startsWith(preview), qPrintable(log.preview));
        QCOMPARE(r.statusCode, status);
        QCOMPARE(log.statusCode, status);
        if (status == 200) {
            QCOMPARE(r.message, QStringLiteral("Success"));
            QCOMPARE(r.responseJson.size(), qsizetype(text.size()));
            QVERIFY(r.responseJson == QString::fromStdString(text));
        } else {
            QCOMPARE(r.message, status == 503 ? QStringLiteral("No internet connection") : QStringLiteral("Bad Response Format!"));
            QCOMPARE(r.responseJson, QString());
        }
        QCOMPARE(world->server.requestsTo("probe").back().header("accept-encoding"), std::string("gzip, deflate"));
    }

    // However much of a body the network layer holds when the UI thread gets to it, the request
    // takes it a piece at a time, with turns of the event loop between the pieces: no single
    // event copies the whole body.
    void aBodyHeldWholeIsTakenInPieces_data()
    {
        QTest::addColumn<QString>("when");
        QTest::newRow("at one readyRead") << "ready";
        QTest::newRow("only once the reply has finished") << "finished";
    }
    void aBodyHeldWholeIsTakenInPieces()
    {
        QFETCH(QString, when);
        const int size = 6 * int(ReplyBody::kPieceBytes);
        HeldReply::largestRead = 0;
        HeldReply::reads = 0;
        HeldReply::turnsAtReads.clear();
        HeldReply::turns = 0;
        QTimer turn;
        connect(&turn, &QTimer::timeout, [] { ++HeldReply::turns; });
        turn.start(0);
        const ResponseModel r =
            await(world->api->request(probeUrl(QStringLiteral("held/%1/%2").arg(size).arg(when)), QStringLiteral("get")));
        turn.stop();
        QCOMPARE(r.statusCode, 200);
        QCOMPARE(r.responseJson.size(), qsizetype(size + 17));
        QVERIFY2(HeldReply::largestRead <= ReplyBody::kPieceBytes, qPrintable(QString::number(HeldReply::largestRead)));
        QVERIFY(HeldReply::reads >= 6);
        for (size_t i = 1; i < HeldReply::turnsAtReads.size(); ++i)
            QVERIFY2(HeldReply::turnsAtReads[i] > HeldReply::turnsAtReads[i - 1], qPrintable(QString::number(i)));
    }

    // A compressed body unpacks the same however the connection splits it, down to a byte at a
    // time; one whose bytes stop after its first is not whole, and asks for no more steps.
    void aCompressedBodyComingAByteAtATime_data()
    {
        QTest::addColumn<QString>("coding");
        QTest::addColumn<bool>("allOfIt"); // else the first byte alone
        for (const char *coding : {"gzip", "deflate", "raw deflate"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, whole").arg(QLatin1String(coding)))) << coding << true;
            QTest::newRow(qPrintable(QStringLiteral("%1, its first byte alone").arg(QLatin1String(coding)))) << coding << false;
        }
    }
    void aCompressedBodyComingAByteAtATime()
    {
        QFETCH(QString, coding);
        QFETCH(bool, allOfIt);
        const std::string text = R"({"success": true, "data": [1, 2, 3]})";
        const std::string packed = devserver::compressed(text, coding.toStdString());
        QByteArray wire;
        QBuffer source(&wire);
        QVERIFY(source.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        ReplyBody body(1024);
        QCOMPARE(body.begin(coding == QLatin1String("raw deflate") ? "deflate" : coding.toLatin1(), std::nullopt, 1024),
                 std::optional<QString>());
        for (size_t i = 0; i < (allOfIt ? packed.size() : 1); ++i) {
            wire.append(packed[i]);
            for (int steps = 0; body.hasMore(source); ++steps) {
                QVERIFY2(steps < 4, "a step that takes nothing");
                const auto why = body.step(source);
                QVERIFY2(!why, qPrintable(why.value_or(QString())));
            }
        }
        QCOMPARE(body.received(), qint64(allOfIt ? packed.size() : 1));
        QCOMPARE(body.complete(), allOfIt);
        if (allOfIt)
            QCOMPARE(std::move(body).take(), QByteArray::fromStdString(text));
    }

    // Before its body comes, a reply holds no more memory than a few MiB, however long it says
    // it is (up to the limit): the buffer grows as the bytes come. A short announced length is
    // still reserved whole.
    void theBodyBufferReservesAFewMiBAtMost_data()
    {
        QTest::addColumn<qint64>("announced");
        QTest::addColumn<qint64>("atLeast");
        QTest::addColumn<qint64>("atMost");
        QTest::newRow("260,000,000 bytes announced") << qint64(260'000'000) << qint64(0)
                                                     << qint64(ApiClient::kReserveBytes);
        QTest::newRow("just over the reserve announced") << qint64(ApiClient::kReserveBytes) + 1 << qint64(0)
                                                         << qint64(ApiClient::kReserveBytes);
        QTest::newRow("a short reply announced") << qint64(20'000) << qint64(20'000) << qint64(ApiClient::kReserveBytes);
    }
    void theBodyBufferReservesAFewMiBAtMost()
    {
        QFETCH(qint64, announced);
        QFETCH(qint64, atLeast);
        QFETCH(qint64, atMost);
        auto silent = testing::dropped();
        silent.announcedLength = size_t(announced);
        world->server.script("probe", silent);
        std::optional<qsizetype> reserved;
        world->api->bodyReserved = [&reserved](qsizetype capacity) { reserved = capacity; };
        const ResponseModel r = await(world->api->request(probeUrl(), QStringLiteral("get")));
        QCOMPARE(r.statusCode, 503);
        QVERIFY(reserved.has_value());
        QVERIFY2(*reserved >= atLeast && *reserved <= atMost, qPrintable(QString::number(*reserved)));
    }

    // Decoding that throws (out of memory on a huge reply, a reader's failure other than a read
    // error), in place or on a worker, ends as a reply that cannot be decoded: a failure result,
    // its log entry closed, and the log goes on with the next call.
    void decodingThatThrowsIsAFormatFailure_data()
    {
        QTest::addColumn<QString>("thrown");
        QTest::addColumn<bool>("onWorker");
        QTest::addColumn<QString>("what");
        for (const bool worker : {false, true}) {
            const QString where = worker ? QStringLiteral(", on a worker") : QStringLiteral(", in place");
            QTest::newRow(qPrintable(QStringLiteral("out of memory") + where)) << "bad_alloc" << worker << "std::bad_alloc";
            QTest::newRow(qPrintable(QStringLiteral("a reader's own failure") + where))
                << "runtime_error" << worker << "the reader broke";
            QTest::newRow(qPrintable(QStringLiteral("not an exception") + where)) << "int" << worker << "unknown";
        }
    }
    void decodingThatThrowsIsAFormatFailure()
    {
        QFETCH(QString, thrown);
        QFETCH(bool, onWorker);
        QFETCH(QString, what);
        const std::string body = R"({"success": true})";
        world->server.script("probe", reply(200, onWorker ? large(body) : body));
        world->server.script("next", reply(200, body));
        RecordReader reader = [thrown](boost::json::value &&) -> std::any {
            if (thrown == QLatin1String("bad_alloc"))
                throw std::bad_alloc();
            if (thrown == QLatin1String("runtime_error"))
                throw std::runtime_error("the reader broke");
            throw 7;
        };
        const ResponseModel r = await(world->api->request(probeUrl(), QStringLiteral("get"), {}, {}, std::move(reader)));
        QCOMPARE(r.statusCode, 400);
        QCOMPARE(r.message, QStringLiteral("Bad Response Format!"));
        QCOMPARE(r.responseJson, QString());
        QCOMPARE(world->api->apiLogs.size(), 1);
        const ApiLogEntry &log = world->api->apiLogs.first();
        QCOMPARE(log.statusCode, 400);
        QVERIFY2(log.preview.startsWith(QStringLiteral("FormatException: ")) && log.preview.contains(what),
                 qPrintable(log.preview));

        QCOMPARE(await(world->api->request(probeUrl(QStringLiteral("next")), QStringLiteral("get"))).statusCode, 200);
        QCOMPARE(world->api->apiLogs.size(), 2);
        QCOMPARE(world->api->apiLogs.first().url, probeUrl(QStringLiteral("next")));
    }

    void failureTable_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("resultStatus");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("previewStart");
        QTest::newRow("time-out") << "timeout" << 408 << "Connection timed out. Please check workspace server URL."
                                  << "Request timeout (25s)";
        QTest::newRow("refused") << "refused" << 503 << "No internet connection" << "SocketException: ";
        QTest::newRow("dropped") << "dropped" << 503 << "No internet connection" << "SocketException: ";
        QTest::newRow("malformed utf-8") << "utf8" << 400 << "Bad Response Format!" << "FormatException: ";
        QTest::newRow("malformed utf-8, large") << "utf8 large" << 400 << "Bad Response Format!"
                                                << "FormatException: Invalid UTF-8 byte (at offset 307208)";
        QTest::newRow("ascii above 127") << "ascii" << 400 << "Bad Response Format!" << "FormatException: ";
        QTest::newRow("ascii above 127, large") << "ascii large" << 400 << "Bad Response Format!"
                                                << "FormatException: Invalid value in input: 195 (at offset 307203)";
        QTest::newRow("malformed content type") << "mediatype" << 400 << "Bad Response Format!" << "FormatException: ";
        QTest::newRow("a body the network layer could not unpack, status 200")
            << "content error" << 400 << "Bad Response Format!" << "FormatException: Decompression failed";
        QTest::newRow("bad url") << "url" << 400 << "Bad Response Format!" << "FormatException: ";
        QTest::newRow("value not text") << "value" << 499 << "Something went wrong: " << "type 'a number'";
    }
    void failureTable()
    {
        QFETCH(QString, kind);
        QFETCH(int, resultStatus);
        QFETCH(QString, message);
        QFETCH(QString, previewStart);
        QString url = probeUrl();
        QString method = QStringLiteral("get");
        RequestParams params;
        if (kind == QLatin1String("timeout")) {
            world->api->timeoutMs = 300;
            world->server.script("probe", testing::unanswered(reply(200, R"({"success": true})")));
        } else if (kind == QLatin1String("refused")) {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            const quint16 port = probe.serverPort();
            probe.close();
            url = QStringLiteral("http://127.0.0.1:%1/customersapi/probe").arg(port);
        } else if (kind == QLatin1String("dropped")) {
            auto r = reply(200, std::string(4000, 'x'));
            r.drop = true;
            world->server.script("probe", r);
        } else if (kind.startsWith(QLatin1String("utf8"))) {
            const std::string pad = kind.endsWith(QLatin1String("large")) ? std::string(kLarge, ' ') : std::string();
            world->server.script("probe", reply(200, pad + "{\"a\": \"\xC3\x28\"}"));
        } else if (kind.startsWith(QLatin1String("ascii"))) {
            const std::string pad = kind.endsWith(QLatin1String("large")) ? std::string(kLarge, ' ') : std::string();
            world->server.script("probe", reply(200, pad + "caf\xC3\xA9", "text/plain; charset=US-ASCII"));
        } else if (kind == QLatin1String("mediatype")) {
            world->server.script("probe", reply(200, "{}", "json"));
        } else if (kind == QLatin1String("content error")) {
            url = probeUrl(QStringLiteral("content-error"));
        } else if (kind == QLatin1String("url")) {
            url = QStringLiteral("http://[::1/customersapi/probe");
        } else if (kind == QLatin1String("value")) {
            method = QStringLiteral("post");
            params = RequestParams(boost::json::object{{"qty", 3}});
        }
        const ResponseModel r = await(world->api->request(url, method, params));
        QCOMPARE(r.statusCode, resultStatus);
        QVERIFY2(r.message.startsWith(message), qPrintable(r.message));
        QCOMPARE(r.responseJson, QString());
        const ApiLogEntry &log = world->api->apiLogs.first();
        QCOMPARE(log.statusCode, resultStatus);
        QVERIFY2(log.preview.startsWith(previewStart) || log.preview.contains(previewStart), qPrintable(log.preview));
        if (kind == QLatin1String("timeout"))
            QVERIFY2(log.durationMs >= 300, qPrintable(QString::number(log.durationMs)));
        if (kind == QLatin1String("value"))
            QVERIFY(world->server.requestsTo("probe").empty()); // nothing was sent
    }

    void charsets_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        const QByteArray arabic = QStringLiteral("مرحبا").toUtf8();
        QTest::newRow("json without charset is utf-8") << QByteArray("application/json") << arabic << "مرحبا";
        QTest::newRow("+json without charset") << QByteArray("application/problem+json") << arabic << "مرحبا";
        QTest::newRow("named utf-8 alias") << QByteArray("text/plain; charset=\"UTF-8\"") << arabic << "مرحبا";
        QTest::newRow("text without charset is latin-1") << QByteArray("text/plain") << QByteArray("caf\xC3\xA9")
                                                         << QString::fromLatin1("caf\xC3\xA9");
        QTest::newRow("no content type is latin-1") << QByteArray() << QByteArray("\xE9") << QString::fromLatin1("\xE9");
        QTest::newRow("unknown charset is latin-1") << QByteArray("text/plain; charset=windows-1256")
                                                    << QByteArray("\xE9") << QString::fromLatin1("\xE9");
        QTest::newRow("latin-1 alias") << QByteArray("text/html; charset=l1") << QByteArray("\xE9")
                                       << QString::fromLatin1("\xE9");
        QTest::newRow("ascii") << QByteArray("text/plain; charset=us-ascii") << QByteArray("plain") << "plain";
        const QByteArray summer = QStringLiteral("été").toUtf8();
        QTest::newRow("utf8 as servers write it") << QByteArray("application/json; charset=utf8") << summer << "été";
        QTest::newRow("UTF8 in capitals") << QByteArray("text/html; charset=UTF8") << summer << "été";
        QTest::newRow("utf_8 is no name") << QByteArray("text/plain; charset=utf_8") << summer
                                          << QString::fromLatin1(summer);
    }
    void charsets()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        for (const bool big : {false, true}) {
            const QByteArray sent = big ? large(body) : body;
            world->server.script("probe", reply(200, sent.toStdString(), contentType.toStdString()));
            const ResponseModel r = await(world->api->request(probeUrl(), QStringLiteral("get")));
            QCOMPARE(r.statusCode, 200);
            QCOMPARE(r.responseJson, big ? large(text) : text);
        }
    }

    // Only a byte-order mark at the very start of a body is dropped; inside a value it stays.
    void byteOrderMarks_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        const QByteArray bom("\xEF\xBB\xBF");
        const QByteArray refusal("{\"success\":false,\"message\":\"");
        const QString mark(QChar(0xFEFF));
        QTest::newRow("before the body") << bom + refusal + "x\"}" << "x";
        QTest::newRow("a value that is only a mark") << refusal + bom + "\"}" << mark;
        QTest::newRow("both") << bom + refusal + bom + "\"}" << mark;
        QTest::newRow("two at the start of a value") << refusal + bom + bom + "ok\"}" << mark + mark + "ok";
        QTest::newRow("written as an escape") << refusal + "\\uFEFF\"}" << mark;
    }
    void byteOrderMarks()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        world->server.script("probe", reply(200, body.toStdString(), "application/json"));
        const ResponseModel r = await(world->api->request(probeUrl(), QStringLiteral("get")));
        QCOMPARE(r.statusCode, 200);
        QCOMPARE(r.message, message);
    }

    void headers_data()
    {
        QTest::addColumn<QString>("token");        // "-" for none stored
        QTest::addColumn<QString>("accessType");   // "-" for none stored
        QTest::addColumn<QString>("slug");         // "-" for none stored
        QTest::addColumn<bool>("passHeader");
        QTest::addColumn<bool>("onlyAccept");
        QTest::addColumn<QString>("authorization"); // "-" for no header
        QTest::addColumn<QString>("tenant");        // "-" for no header
        QTest::newRow("bearer by default") << "abc" << "-" << "demo" << true << false << "Bearer abc" << "demo";
        QTest::newRow("empty type is bearer") << "abc" << "" << "-" << true << false << "Bearer abc" << "-";
        QTest::newRow("stored type") << "abc" << "Token" << "-" << true << false << "Token abc" << "-";
        QTest::newRow("no token") << "-" << "-" << "demo" << true << false << "-" << "demo";
        QTest::newRow("empty token") << "" << "-" << "demo" << true << false << "-" << "demo";
        QTest::newRow("no token wanted") << "abc" << "-" << "demo" << false << false << "-" << "demo";
        QTest::newRow("only accept") << "abc" << "-" << "demo" << true << true << "-" << "demo";
        QTest::newRow("slug trimmed") << "abc" << "-" << "  acme \t" << true << false << "Bearer abc" << "acme";
        QTest::newRow("blank slug") << "abc" << "-" << "   " << true << false << "Bearer abc" << "-";
        QTest::newRow("slug with a line break") << "abc" << "-" << "acme\r\nX-Evil: 1" << true << false
                                                << "Bearer abc" << "-";
        QTest::newRow("slug outside ASCII") << "abc" << "-" << "café" << true << false << "Bearer abc" << "-";
        QTest::newRow("token with a line break") << "abc\r\nX-Evil: 1" << "-" << "demo" << true << false << "-"
                                                 << "demo";
        QTest::newRow("type with a line break") << "abc" << "X-Evil: 1\r\nBearer" << "demo" << true << false << "-"
                                                << "demo";
    }
    void headers()
    {
        QFETCH(QString, token);
        QFETCH(QString, accessType);
        QFETCH(QString, slug);
        QFETCH(bool, passHeader);
        QFETCH(bool, onlyAccept);
        QFETCH(QString, authorization);
        QFETCH(QString, tenant);
        if (token != QLatin1String("-"))
            await(world->credentials->write(QStringLiteral("access_token"), token));
        if (accessType != QLatin1String("-"))
            world->store->setString(SettingsKeys::accessType, accessType);
        if (slug != QLatin1String("-"))
            world->store->setString(SettingsKeys::tenantSlug, slug);
        world->server.script("probe", reply(200, "{}"));
        await(world->api->request(probeUrl(), QStringLiteral("get"), {},
                                  {.passHeader = passHeader, .isOnlyAcceptType = onlyAccept}));
        const auto sent = world->server.requestsTo("probe").back();
        QCOMPARE(sent.header("accept"), std::string("application/json"));
        QCOMPARE(sent.hasHeader("authorization") ? QString::fromStdString(sent.header("authorization")) : QStringLiteral("-"),
                 authorization);
        QCOMPARE(sent.hasHeader("x-tenant-slug") ? QString::fromStdString(sent.header("x-tenant-slug")) : QStringLiteral("-"),
                 tenant);
        QVERIFY(!sent.hasHeader("x-evil"));
    }

    // One request, to the server it was meant for: the reply to it is the result, whatever it
    // says about another place.
    void redirectsAreNotFollowed_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("302") << 302;
        QTest::newRow("307") << 307;
    }
    void redirectsAreNotFollowed()
    {
        QFETCH(int, status);
        devserver::DevServer elsewhere;
        QVERIFY(elsewhere.start() > 0);
        world->signIn("staff@norvex.example", "Staff@2026");
        world->store->setString(SettingsKeys::tenantSlug, QStringLiteral("demo"));
        auto moved = reply(status, "");
        moved.contentType.clear();
        moved.headers = {{"Location", elsewhere.url() + "/customersapi/probe"}};
        world->server.script("probe", moved);
        const ResponseModel r = await(world->api->request(
            probeUrl(), QStringLiteral("post"), FormBody{{QStringLiteral("password"), QStringLiteral("Staff@2026")}},
            {.passHeader = true}));
        QCOMPARE(r.statusCode, status);
        QCOMPARE(r.message, QStringLiteral("Something went wrong"));
        QCOMPARE(world->api->apiLogs.first().statusCode, status);
        QCOMPARE(world->server.requestsTo("probe").size(), size_t(1));
        QVERIFY(elsewhere.requests().empty());
    }

    void methodsAndBodies()
    {
        world->server.script("probe", reply(200, "{}"));
        const FormBody form{{QStringLiteral("email"), QStringLiteral(" a+b@x.example ")},
                            {QStringLiteral("password"), QStringLiteral("p&ss=w rd%")},
                            {QStringLiteral("name"), QStringLiteral("نور")}};
        const QList<QPair<QString, std::string>> cases{
            {QStringLiteral("post"), "POST"}, {QStringLiteral("put"), "PUT"}, {QStringLiteral("update"), "PATCH"},
            {QStringLiteral("delete"), "DELETE"}, {QStringLiteral("get"), "GET"}, {QStringLiteral("fetch"), "GET"}};
        for (const auto &[word, http] : cases) {
            world->server.clearRequests();
            await(world->api->request(probeUrl(), word, form));
            const auto sent = world->server.requestsTo("probe").back();
            QCOMPARE(sent.method, http);
            const bool withBody = http == "POST" || http == "PUT" || http == "PATCH";
            QCOMPARE(sent.body.empty(), !withBody);
            if (withBody) {
                QCOMPARE(sent.form.size(), size_t(3));
                QCOMPARE(sent.form[0], std::make_pair(std::string("email"), std::string(" a+b@x.example ")));
                QCOMPARE(sent.form[1], std::make_pair(std::string("password"), std::string("p&ss=w rd%")));
                QCOMPARE(QString::fromStdString(sent.form[2].second), QStringLiteral("نور"));
            }
            QCOMPARE(world->api->apiLogs.first().method, word.toUpper());
        }
    }

    // No reply over the limit is read, whether its length is announced or only found out as it
    // comes; one of the limit's size is read whole. A reply framed by a transfer coding is as
    // long as its coding says, whatever length it also names (some proxies send both): that
    // length neither makes it cut short nor refuses it, and the limit holds against the bytes
    // that come.
    void replyLimit_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("chunked");
        QTest::addColumn<QString>("namedLength"); // beside the chunks; "" for none
        QTest::addColumn<bool>("read");
        QTest::newRow("at the limit") << kLimit << false << "" << true;
        QTest::newRow("at the limit, chunked") << kLimit << true << "" << true;
        QTest::newRow("one byte over") << kLimit + 1 << false << "" << false;
        QTest::newRow("one byte over, chunked") << kLimit + 1 << true << "" << false;
        QTest::newRow("far over, chunked") << 8 * kLimit << true << "" << false;
        QTest::newRow("chunked, a longer length named") << 4000 << true << "5000" << true;
        QTest::newRow("chunked, a shorter length named") << 4000 << true << "10" << true;
        QTest::newRow("chunked, a length past the limit named") << 4000 << true << "300000000" << true;
        QTest::newRow("chunked, large, a longer length named") << 3 * kLarge << true << "1000000" << true;
        QTest::newRow("chunked, over the limit, a short length named") << kLimit + 1 << true << "10" << false;
    }
    void replyLimit()
    {
        QFETCH(int, size);
        QFETCH(bool, chunked);
        QFETCH(QString, namedLength);
        QFETCH(bool, read);
        world->api->maxReplyBytes = kLimit;
        const std::string ok = R"({"success": true})";
        auto big = reply(200, ok + std::string(size - ok.size(), ' '));
        big.chunked = chunked;
        if (!namedLength.isEmpty())
            big.headers = {{"Content-Length", namedLength.toStdString()}};
        world->server.script("probe", big);
        const ResponseModel r = await(world->api->request(probeUrl(), QStringLiteral("get")));
        const ApiLogEntry &log = world->api->apiLogs.first();
        if (read) {
            QCOMPARE(r.statusCode, 200);
            QCOMPARE(r.responseJson.size(), size);
            QCOMPARE(log.preview, QString::fromStdString(ok));
        } else {
            QCOMPARE(r.statusCode, 400);
            QCOMPARE(r.message, QStringLiteral("Bad Response Format!"));
            QCOMPARE(r.responseJson, QString());
            QCOMPARE(log.statusCode, 400);
            QCOMPARE(log.preview, QStringLiteral("FormatException: Reply larger than %1 bytes").arg(kLimit));
        }
    }

    // A request given a reader gets its record made where the reply is decoded: on a worker for
    // a large reply, in place for a small one; the text is then left out, and a reply that does
    // not read says why.
    void recordReaders_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("contentType");
        QTest::addColumn<bool>("onWorker");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("record");    // "-" for none
        QTest::addColumn<QString>("readError"); // the start of it; "-" for none
        const QString named = R"({"success": true, "name": "Acme"})";
        QTest::newRow("small") << named << "application/json" << false << 200 << "Acme" << "-";
        QTest::newRow("large") << large(named) << "application/json" << true << 200 << "Acme" << "-";
        QTest::newRow("large, latin-1") << large(QStringLiteral(R"({"name": "Café"})")) << "text/plain" << true << 200
                                        << "Café" << "-";
        QTest::newRow("not json") << large(QStringLiteral("<html>")) << "text/html" << true << 200 << "-" << "";
        QTest::newRow("record does not read") << large(QStringLiteral(R"({"name": 5})")) << "application/json"
                                              << true << 200 << "-" << "no name";
        QTest::newRow("refusal still maps") << large(QStringLiteral(R"({"success": false, "message": "No", "name": "x"})"))
                                            << "application/json" << true << 200 << "x" << "-";
        QTest::newRow("format failure") << large(QStringLiteral("{}")) << "json" << true << 400 << "-" << "-";
    }
    void recordReaders()
    {
        QFETCH(QString, body);
        QFETCH(QString, contentType);
        QFETCH(bool, onWorker);
        QFETCH(int, status);
        QFETCH(QString, record);
        QFETCH(QString, readError);
        world->server.script("probe", reply(200, body.toLatin1().toStdString(), contentType.toStdString()));
        std::atomic<QThread *> readOn = nullptr;
        RecordReader reader = [&readOn](boost::json::value &&v) -> std::any {
            readOn = QThread::currentThread();
            const boost::json::value *name = v.is_object() ? v.get_object().if_contains("name") : nullptr;
            if (!name || !name->is_string())
                throw tk::json::ReadError("no name");
            return std::make_shared<const QString>(QString::fromUtf8(name->get_string().c_str()));
        };
        const ResponseModel r =
            await(world->api->request(probeUrl(), QStringLiteral("get"), {}, {}, std::move(reader)));
        QCOMPARE(r.statusCode, status);
        QCOMPARE(r.responseJson, QString());
        const QString *made = r.recordAs<QString>();
        QCOMPARE(made ? *made : QStringLiteral("-"), record);
        if (readError == QLatin1String("-"))
            QCOMPARE(r.readError, QString());
        else
            QVERIFY2(!r.readError.isEmpty() && r.readError.startsWith(readError), qPrintable(r.readError));
        if (made)
            QCOMPARE(readOn.load() != QThread::currentThread(), onWorker);
        if (status == 200)
            QCOMPARE(world->api->apiLogs.first().preview.left(10), body.simplified().left(10));
    }

    // A body that comes in many pieces, its length announced or not, is read whole and in
    // order; meanwhile the network layer never holds more than a chunk of it for the request,
    // so no event of the UI thread has a whole body to copy.
    void bodyReadAsItComes_data()
    {
        QTest::addColumn<bool>("chunked");
        QTest::newRow("length announced") << false;
        QTest::newRow("length unknown") << true;
    }
    void bodyReadAsItComes()
    {
        QFETCH(bool, chunked);
        std::string body = R"({"success": true, "data": [)";
        for (int i = 0; body.size() < 6u * 1024 * 1024; ++i)
            body += (i ? "," : "") + std::to_string(i);
        body += "]}";
        auto big = reply(200, body);
        big.chunked = chunked;
        world->server.script("probe", big);
        qint64 smallest = std::numeric_limits<qint64>::max(), largest = 0;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            for (const QNetworkReply *raw : tk::Http::client()->findChildren<QNetworkReply *>()) {
                if (!raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
                    continue; // its body has not begun
                smallest = std::min(smallest, raw->readBufferSize());
                largest = std::max(largest, raw->readBufferSize());
            }
        });
        watch.start(0);
        const ResponseModel r = await(world->api->request(probeUrl(), QStringLiteral("get")));
        watch.stop();
        QCOMPARE(r.statusCode, 200);
        QVERIFY(r.responseJson == QString::fromStdString(body));
        QCOMPARE(world->api->apiLogs.first().preview.left(30), QString::fromStdString(body.substr(0, 30)));
        QVERIFY2(smallest > 0 && largest <= ApiClient::kReadChunkBytes,
                 qPrintable(QStringLiteral("%1 to %2").arg(smallest).arg(largest)));
    }

    // The mark that opens a UTF-8 reply is dropped alike on every road of the reply: its text,
    // its preview, the status table and the records, also when a worker decodes it; under
    // Latin-1 the same bytes are three characters.
    void byteOrderMarkOnEveryRoad_data()
    {
        QTest::addColumn<QString>("contentType");
        QTest::addColumn<bool>("large");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString refusal = QStringLiteral(R"({"success": false, "message": "No"})");
        QTest::newRow("json, on a worker") << "application/json" << true << refusal << "No";
        QTest::newRow("latin-1 keeps the bytes")
            << "text/plain" << false << QString::fromLatin1("\xEF\xBB\xBF") + refusal << "Success";
    }
    void byteOrderMarkOnEveryRoad()
    {
        QFETCH(QString, contentType);
        QFETCH(bool, large);
        QFETCH(QString, text);
        QFETCH(QString, message);
        const std::string json = R"({"success": false, "message": "No"})";
        const std::string pad = large ? std::string(kLarge, ' ') : std::string();
        world->server.script("probe", reply(200, "\xEF\xBB\xBF" + json + pad, contentType.toStdString()));
        const ResponseModel r = await(world->api->request(probeUrl(), QStringLiteral("get")));
        QCOMPARE(r.statusCode, 200);
        QCOMPARE(r.message, message);
        QCOMPARE(r.responseJson, text + QString::fromStdString(pad));
        QCOMPARE(world->api->apiLogs.first().preview, text);
        RecordReader reader = [](boost::json::value &&v) -> std::any { return std::make_shared<const bool>(v.is_object()); };
        const ResponseModel read = await(world->api->request(probeUrl(), QStringLiteral("get"), {}, {}, std::move(reader)));
        QCOMPARE(read.recordAs<bool>() != nullptr, message == QLatin1String("No"));
    }

    // The document reader (the operations screens', the counter's and the chat's): the reply is
    // decoded where the records of the lists are, on a worker when it is large, into a document
    // that keeps each number as the server wrote it; no text of the reply is kept, and one that
    // is not JSON says why.
    void documentReader_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("contentType");
        QTest::addColumn<bool>("onWorker");
        QTest::addColumn<QString>("amount"); // the "amount" as sent; "-" for no document
        QTest::addColumn<QString>("message");
        const QString priced = R"({"success": true, "data": {"amount": 1500.00}})";
        QTest::newRow("small") << priced << "application/json" << false << "1500.00" << "Success";
        QTest::newRow("large") << large(priced) << "application/json" << true << "1500.00" << "Success";
        QTest::newRow("large, latin-1") << large(QStringLiteral(R"({"data": {"amount": 99.50, "by": "Café"}})"))
                                        << "text/plain" << true << "99.50" << "Success";
        QTest::newRow("a refusal still maps")
            << large(QStringLiteral(R"({"success": false, "message": "No", "data": {"amount": 1e3}})"))
            << "application/json" << true << "1e3" << "No";
        QTest::newRow("not json") << large(QStringLiteral("<html>")) << "text/html" << true << "-" << "Success";
    }
    void documentReader()
    {
        QFETCH(QString, body);
        QFETCH(QString, contentType);
        QFETCH(bool, onWorker);
        QFETCH(QString, amount);
        QFETCH(QString, message);
        world->server.script("probe", reply(200, body.toLatin1().toStdString(), contentType.toStdString()));
        std::atomic<QThread *> readOn = nullptr;
        RecordReader reader = ::documentReader();
        reader.fromDocument = [&readOn, made = reader.fromDocument](tk::json::Document &&d) {
            readOn = QThread::currentThread();
            return made(std::move(d));
        };
        const ResponseModel r = await(world->api->request(probeUrl(), QStringLiteral("get"), {}, {}, std::move(reader)));
        QCOMPARE(r.statusCode, 200);
        QCOMPARE(r.message, message);
        QVERIFY(r.hasBody);
        QCOMPARE(r.responseJson, QString());
        QCOMPARE(world->api->apiLogs.first().preview.left(10), body.simplified().left(10));
        if (amount == QLatin1String("-")) {
            QVERIFY(!r.recordAs<tk::json::Document>());
            QVERIFY2(r.readError.startsWith(QLatin1String("the reply is not valid JSON")), qPrintable(r.readError));
            QVERIFY_THROWS_EXCEPTION(tk::json::ReadError, replyDocument(r));
            return;
        }
        QCOMPARE(readOn.load() != QThread::currentThread(), onWorker);
        const std::shared_ptr<const tk::json::Document> document = replyDocument(r);
        QCOMPARE(document.get(), r.recordAs<tk::json::Document>());
        const boost::json::value &data = document->value().at("data");
        QCOMPARE(document->sentText(data.at("amount")), amount);
    }

    // A reply that did not come from a request, or came without the document reader, is read
    // from its text just the same.
    void replyDocumentOfText()
    {
        const ResponseModel given{.statusCode = 200, .message = QStringLiteral("Success"), .responseJson = QStringLiteral(R"({"rate": 99.50})")};
        const auto document = replyDocument(given);
        QCOMPARE(document->sentText(document->value().at("rate")), QStringLiteral("99.50"));
        QVERIFY_THROWS_EXCEPTION(tk::json::ReadError, replyDocument(ResponseModel{.statusCode = 408}));
    }

    // A test's world that ends while its client's request is under way ends that request in its
    // own teardown: nothing of one test (a snack bar, a log entry) turns up in the next one.
    void aRequestUnderWayEndsWithItsWorld()
    {
        world->server.script("probe", testing::unanswered(reply(200, R"({"success": true})")));
        std::optional<ResponseModel> result;
        ApiClient *client = world->api;
        auto run = [&]() -> QCoro::Task<> { result = co_await client->request(probeUrl(), QStringLiteral("get")); };
        QCoro::Task<> task = run();
        QTRY_COMPARE(world->server.requestsTo("probe").size(), size_t(1));
        world.reset();
        QVERIFY(result.has_value());
        QCOMPARE(result->statusCode, 499);
        world = std::make_unique<testing::World>();
    }

    // A client deleted while its request is under way: the request ends soon after, well before
    // its time-out, and touches nothing of the deleted client. A client made in its place
    // (likely where the old one was) sees nothing of the old request.
    void clientDeletedMidRequest_data()
    {
        QTest::addColumn<QString>("stage");
        QTest::newRow("waiting for the reply") << "reply";
        QTest::newRow("waiting for the reply, with the token") << "token";
        QTest::newRow("decoding a large reply") << "decode";
    }
    void clientDeletedMidRequest()
    {
        QFETCH(QString, stage);
        // The client keeps its own time-out (25 s): only the deletion can end the request within
        // the test's waits, however slow the machine is.
        auto *doomed = new ApiClient(world->store);
        auto answer = reply(200, stage == QLatin1String("decode") ? large(std::string(R"({"success": true})"))
                                                                   : std::string(R"({"success": true})"));
        const auto gate = std::make_shared<devserver::ReplyGate>();
        if (stage != QLatin1String("decode"))
            answer.gate = gate; // the reply is still on its way when the client goes
        world->server.script("probe", answer);
        if (stage == QLatin1String("token"))
            world->signIn("staff@norvex.example", "Staff@2026");

        QSemaphore decoding, released;
        RecordReader reader;
        if (stage == QLatin1String("decode"))
            reader = [&](boost::json::value &&) -> std::any {
                decoding.release();
                released.acquire();
                return {};
            };
        std::optional<ResponseModel> result;
        auto run = [&]() -> QCoro::Task<> {
            result = co_await doomed->request(probeUrl(), QStringLiteral("get"), {},
                                              {.passHeader = stage == QLatin1String("token")}, std::move(reader));
        };
        QCoro::Task<> task = run();
        QTRY_COMPARE(world->server.requestsTo("probe").size(), size_t(1));
        if (stage == QLatin1String("decode"))
            QTRY_COMPARE(decoding.available(), 1);
        delete doomed;
        auto *successor = new ApiClient(world->store);
        released.release();

        QTRY_VERIFY(result.has_value());
        QCOMPARE(result->statusCode, 499);
        QVERIFY(task.isReady());
        // The held reply now goes out, to a connection the request has closed.
        gate->open();
        QVERIFY(successor->apiLogs.isEmpty());
        QVERIFY(world->api->apiLogs.isEmpty());
        delete successor;
    }
};

QTEST_MAIN(ApiClientTest)
#include "test_api_client.moc"
