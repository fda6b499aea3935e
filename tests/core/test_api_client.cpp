// The API client against the local workspace server over real HTTP.

#include "core/utils/settings_keys.h"
#include "core/utils/url_container.h"
#include "data/services/api_client.h"
#include "test_support.h"
#include "tk/credential_store.h"
#include "tk/navigator.h"
#include "tk/settings_store.h"

#include <QTcpServer>
#include <boost/json.hpp>

using testing::await;

namespace {
QString probeUrl(const QString &path = QStringLiteral("probe"))
{
    return UrlContainer::baseUrl() + path;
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
} // namespace

class ApiClientTest : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::World> world;

private slots:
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
        world->signIn("staff@norvex.example", "Staff@2026");
        world->store->setBool(SettingsKeys::rememberMe, true);
        world->server.script("probe", reply(status, body.toStdString()));

        const ResponseModel r = await(world->api->request(probeUrl(), QStringLiteral("get"), {}, {.passHeader = passHeader}));
        QCOMPARE(r.statusCode, resultStatus);
        QCOMPARE(r.message, message);
        QCOMPARE(r.responseJson, body);
        QTRY_COMPARE(!world->storedToken().has_value(), sessionCleared);
        QCOMPARE(world->store->getBool(SettingsKeys::rememberMe), std::optional<bool>(!sessionCleared));
        QCOMPARE(tk::nav().current(), sessionCleared ? QStringLiteral("/login_screen") : QStringLiteral("/home"));
        // The log holds the real status.
        QCOMPARE(world->api->apiLogs.first().statusCode, status);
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
        QTest::newRow("ascii above 127") << "ascii" << 400 << "Bad Response Format!" << "FormatException: ";
        QTest::newRow("malformed content type") << "mediatype" << 400 << "Bad Response Format!" << "FormatException: ";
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
            auto r = reply(200, R"({"success": true})");
            r.delayMs = 1500;
            world->server.script("probe", r);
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
        } else if (kind == QLatin1String("utf8")) {
            world->server.script("probe", reply(200, "{\"a\": \"\xC3\x28\"}"));
        } else if (kind == QLatin1String("ascii")) {
            world->server.script("probe", reply(200, "caf\xC3\xA9", "text/plain; charset=US-ASCII"));
        } else if (kind == QLatin1String("mediatype")) {
            world->server.script("probe", reply(200, "{}", "json"));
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
            QVERIFY2(log.durationMs >= 300 && log.durationMs < 1500, qPrintable(QString::number(log.durationMs)));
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
        world->server.script("probe", reply(200, body.toStdString(), contentType.toStdString()));
        const ResponseModel r = await(world->api->request(probeUrl(), QStringLiteral("get")));
        QCOMPARE(r.statusCode, 200);
        QCOMPARE(r.responseJson, text);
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
};

QTEST_MAIN(ApiClientTest)
#include "test_api_client.moc"
