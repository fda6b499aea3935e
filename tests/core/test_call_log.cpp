// The call log: previews, the 60-entry limit, tokens kept out, the export text.

#include "core/utils/settings_keys.h"
#include "core/utils/url_container.h"
#include "data/services/api_client.h"
#include "test_support.h"
#include "tk/settings_store.h"

#include <QRegularExpression>

using testing::await;

// Each test builds a fresh testing::World in init and drops it in cleanup, so log entries and
// stored settings never carry from one test into the next.
class CallLogTest : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::World> world;

private slots:
    void init() { world = std::make_unique<testing::World>(); }
    void cleanup() { world.reset(); }

    // Each row gives a raw reply body and the exact preview _recordLog is expected to keep for it.
    void previews_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("preview");
        // The body is 1000 'a' inside 8 characters of wrapper, 1008 in all, so the preview is its
        // first 420 characters plus "...", 423 characters, the bound checked in previews.
        const QString compact = QStringLiteral("{\"k\":\"") + QString(1000, QLatin1Char('a')) + QStringLiteral("\"}");
        QTest::newRow("long reply cut") << compact << compact.left(420) + QStringLiteral("...");
        // A body of exactly 420 characters is at the limit, so it is kept whole with no "...".
        QTest::newRow("exactly 420 kept") << QString(420, QLatin1Char('b')) << QString(420, QLatin1Char('b'));
        // Newlines, tabs and runs of spaces become single spaces and the ends are trimmed, so the
        // indented reply reads as one line.
        QTest::newRow("pretty json on one line") << "{\n    \"a\": 1,\n\t\"b\": [\n        2\n    ]\n}\n"
                                                 << "{ \"a\": 1, \"b\": [ 2 ] }";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("blanks only") << " \n\t " << "";
        QTest::newRow("token at the top") << R"({"success":true,"token":"abc123","n":1})" << R"({"success":true,"n":1})";
        // Both "token" and "access_token" keys are removed, inside nested objects and arrays too,
        // and 2.50 keeps its trailing zero.
        QTest::newRow("token at any depth")
            << R"({"data":{"token":"abc123","items":[{"access_token":"def456","x":2.50}]}})"
            << R"({"data":{"items":[{"x":2.50}]}})";
        // Only whole key names match: "tokens_used" stays.
        QTest::newRow("no token untouched") << R"({"price": 1500.00, "tokens_used": 3})"
                                            << R"({"price": 1500.00, "tokens_used": 3})";
        // The rest of the reply stays as sent: its numbers, its blanks, its order.
        QTest::newRow("amounts as sent") << R"({ "token": "abc123", "total": 1500.50, "rate": 1e2 })"
                                         << R"({ "total": 1500.50, "rate": 1e2 })";
        // When the token is the last member, the comma before it goes with it.
        QTest::newRow("last member") << R"({"n": 1, "token": "abc123"})" << R"({"n": 1})";
        QTest::newRow("two in a row") << R"({"n":1,"token":"abc123","access_token":"def456"})" << R"({"n":1})";
        // An object value is removed together with its key, leaving "{}".
        QTest::newRow("only member") << R"({"token": {"value": "abc123"}})" << "{}";
        QTest::newRow("escaped key") << R"({"tok\u0065n":"abc123","n":1})" << R"({"n":1})";
        QTest::newRow("escaped underscore") << R"({"access\u005Ftoken":"abc123","n":1})" << R"({"n":1})";
        // "token" inside a string value is text, not a key, so only the real member is removed.
        QTest::newRow("a text that mentions it")
            << "{\"note\":\"say \\\"token\\\": abc\",\"token\":\"abc123\"}"
            << "{\"note\":\"say \\\"token\\\": abc\"}";
        QTest::newRow("a value that reads token") << R"(["token", {"k": "token"}])" << R"(["token", {"k": "token"}])";
        // Not JSON, or deeper than the reader goes: the value after each token key is masked.
        QTest::newRow("invalid json") << R"({"token":"abc123", oops)" << R"({"token":"***", oops)";
        QTest::newRow("invalid, unterminated") << "{\"n\":1,\"tok\\u0065n\": \"abc123"
                                               << "{\"n\":1,\"tok\\u0065n\": \"***\"";
        QTest::newRow("invalid, not a string") << R"({"access_token": abc123, "n": 2)"
                                               << R"({"access_token": "***", "n": 2)";
        QTest::newRow("invalid, an object") << R"({"token": {"v": "abc123"}, })" << R"({"token": "***", })";
        // The masked text is 300 + 15 + 300 = 615 characters, so after masking it is also cut to
        // 420 plus "...".
        const QString deep = QString(300, QLatin1Char('[')) + QStringLiteral(R"({"token":"abc123"})") +
                             QString(300, QLatin1Char(']'));
        const QString deepMasked = QString(300, QLatin1Char('[')) + QStringLiteral(R"({"token":"***"})") +
                                   QString(300, QLatin1Char(']'));
        QTest::newRow("deeper than the reader goes") << deep << deepMasked.left(420) + QStringLiteral("...");
        // The cut never splits a character.
        const QString smile = QStringLiteral("\U0001F600");
        // The pair would sit at positions 419 and 420, across the cut, so both halves are dropped:
        // 419 'a' plus "...", 422 characters.
        QTest::newRow("pair of surrogates at the cut")
            << QString(419, QLatin1Char('a')) + smile + QStringLiteral("bbb")
            << QString(419, QLatin1Char('a')) + QStringLiteral("...");
        // Here the pair ends exactly at 420 and is kept; "..." follows because "bbb" is cut.
        QTest::newRow("pair of surrogates before the cut")
            << QString(418, QLatin1Char('a')) + smile + QStringLiteral("bbb")
            << QString(418, QLatin1Char('a')) + smile + QStringLiteral("...");
    }
    void previews()
    {
        QFETCH(QString, body);
        QFETCH(QString, preview);
        // The method is given in lower case and the entry is expected to hold it upper-cased, with
        // the duration kept as passed.
        world->api->_recordLog(body, 12, QStringLiteral("post"), 200, QStringLiteral("http://x/customersapi/login"));
        const ApiLogEntry &e = world->api->apiLogs.first();
        QCOMPARE(e.preview, preview);
        QCOMPARE(e.method, QStringLiteral("POST"));
        QCOMPARE(e.durationMs, qint64(12));
        QVERIFY(e.preview.size() <= 423);
    }

    // A real sign-in goes through the client; the preview keeps the rest of the reply but neither
    // the preview nor the export may hold the token.
    void theSignInReplyNeverShowsItsToken()
    {
        world->store->setString(SettingsKeys::tenantSlug, QStringLiteral("demo"));
        const ResponseModel r = await(world->api->request(
            UrlContainer::baseUrl() + QStringLiteral("login"), QStringLiteral("post"),
            FormBody{{QStringLiteral("email"), QStringLiteral("staff@norvex.example")},
                     {QStringLiteral("password"), QStringLiteral("Staff@2026")}}));
        QCOMPARE(r.statusCode, 200);
        // The token is read from the raw reply, and the isEmpty check keeps the two negative
        // checks from passing vacuously.
        const QString token = QRegularExpression(QStringLiteral("\"token\":\"([0-9a-f]+)\"")).match(r.responseJson).captured(1);
        QVERIFY(!token.isEmpty());
        const ApiLogEntry &e = world->api->apiLogs.first();
        QVERIFY(e.preview.contains(QLatin1String("Bilal")));
        QVERIFY(!e.preview.contains(token));
        QVERIFY(!world->api->exportLogsText().contains(token));
    }

    // 61 entries are recorded: the oldest, u1, is dropped and first() is the newest, so the log
    // runs newest first.
    void theLogKeepsTheNewestSixty()
    {
        for (int i = 1; i <= 61; ++i)
            world->api->_recordLog(QString::number(i), 1, QStringLiteral("get"), 200, QStringLiteral("u%1").arg(i));
        QCOMPARE(world->api->apiLogs.size(), 60);
        QCOMPARE(world->api->apiLogs.first().url, QStringLiteral("u61"));
        QCOMPARE(world->api->apiLogs.last().url, QStringLiteral("u2"));
        world->api->clearLogs();
        QVERIFY(world->api->apiLogs.isEmpty());
    }

    void exportText()
    {
        // Setting domainUrl directly gives the "Active Server" header line a known value.
        UrlContainer::domainUrl = QStringLiteral("http://127.0.0.1:8084");
        // With nothing logged the export is the three header lines and a blank line; an unset
        // tenant slug reads "(none)".
        QCOMPARE(world->api->exportLogsText(),
                 QStringLiteral("Active Server: http://127.0.0.1:8084\nTenant Slug: (none)\nLogs Count: 0\n\n"));
        world->store->setString(SettingsKeys::tenantSlug, QStringLiteral("demo"));
        world->api->_recordLog(QString(), 5, QStringLiteral("update"), 404, QStringLiteral("http://a/b"));
        world->api->_recordLog(QStringLiteral("{ \"ok\": true }"), 17, QStringLiteral("get"), 200, QStringLiteral("http://a/c"));
        // Entries appear newest first, so the GET recorded second is at lines[4] and the UPDATE at
        // lines[6].
        const QStringList lines = world->api->exportLogsText().split(QLatin1Char('\n'));
        QCOMPARE(lines[0], QStringLiteral("Active Server: http://127.0.0.1:8084"));
        QCOMPARE(lines[1], QStringLiteral("Tenant Slug: demo"));
        QCOMPARE(lines[2], QStringLiteral("Logs Count: 2"));
        QCOMPARE(lines[3], QString());
        // Each entry line starts with a bracketed timestamp with milliseconds, then method, URL,
        // status and duration.
        const QRegularExpression entry(QStringLiteral(R"(^\[\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}\] GET http://a/c -> HTTP 200 \(17ms\)$)"));
        QVERIFY2(entry.match(lines[4]).hasMatch(), qPrintable(lines[4]));
        // A non-empty preview follows its entry as a line indented by two spaces.
        QCOMPARE(lines[5], QStringLiteral("  Body: { \"ok\": true }"));
        QVERIFY2(lines[6].endsWith(QLatin1String("] UPDATE http://a/b -> HTTP 404 (5ms)")), qPrintable(lines[6]));
        QCOMPARE(lines[7], QString()); // no body line for an empty preview
    }
};

QTEST_MAIN(CallLogTest)
#include "test_call_log.moc"
