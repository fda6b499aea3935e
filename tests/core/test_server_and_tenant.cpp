// Server URL and tenant: what the dialog stores, what start-up restores, the URLs built.

#include "core/utils/settings_keys.h"
#include "core/utils/url_container.h"
#include "data/services/api_client.h"
#include "test_support.h"
#include "tk/settings_store.h"

using testing::await;

// Each test gets a fresh testing::World, so stored keys and the client start over.
class ServerAndTenantTest : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::World> world;

private slots:
    void init() { world = std::make_unique<testing::World>(); }
    void cleanup() { world.reset(); }

    void setDomainUrl_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("slug");
        QTest::addColumn<QString>("storedUrl");
        QTest::addColumn<QString>("storedSlug"); // "-" when removed
        // The URL is trimmed and its trailing slashes dropped, and the slug is trimmed. A blank or
        // empty slug deletes the stored one.
        QTest::newRow("trailing slashes") << "  http://10.0.0.5:8084/// " << " acme " << "http://10.0.0.5:8084" << "acme";
        QTest::newRow("blank slug removes it") << "https://erp.example" << "   " << "https://erp.example" << "-";
        QTest::newRow("empty slug removes it") << "https://erp.example/" << "" << "https://erp.example" << "-";
    }
    void setDomainUrl()
    {
        QFETCH(QString, url);
        QFETCH(QString, slug);
        QFETCH(QString, storedUrl);
        QFETCH(QString, storedSlug);
        // An old slug is seeded first, so removing it shows up as "-".
        world->store->setString(SettingsKeys::tenantSlug, QStringLiteral("old"));
        QVERIFY(await(world->api->setDomainUrl(url, slug)));
        QCOMPARE(UrlContainer::domainUrl, storedUrl);
        QCOMPARE(UrlContainer::baseUrl(), storedUrl + QStringLiteral("/customersapi/"));
        QCOMPARE(world->store->getString(SettingsKeys::domainUrl), std::optional<QString>(storedUrl));
        QCOMPARE(world->store->getString(SettingsKeys::tenantSlug).value_or(QStringLiteral("-")), storedSlug);
    }

    void aSlugWithControlCharactersChangesNothing()
    {
        const QString before = UrlContainer::domainUrl;
        world->store->setString(SettingsKeys::tenantSlug, QStringLiteral("acme"));
        // A slug holding CR and LF makes the call report failure. Neither the valid URL nor the
        // slug is applied.
        QVERIFY(!await(world->api->setDomainUrl(QStringLiteral("https://erp.example"), QStringLiteral("evil\r\nX: 1"))));
        QCOMPARE(world->store->getString(SettingsKeys::tenantSlug), std::optional<QString>(QStringLiteral("acme")));
        QCOMPARE(UrlContainer::domainUrl, before);
        QVERIFY(!world->store->contains(SettingsKeys::domainUrl));
    }

    void startUpRestoresTheStoredServer()
    {
        const QString before = UrlContainer::domainUrl;
        world->store->setString(SettingsKeys::domainUrl, QStringLiteral("   "));
        // Building an ApiClient reads the stored domain. A value of only blanks is treated as no
        // value at all.
        ApiClient blank(world->store);
        QCOMPARE(UrlContainer::domainUrl, before); // blanks count as absent
        world->store->setString(SettingsKeys::domainUrl, QStringLiteral(" http://stored.example:9000 "));
        // The stored value is trimmed before it becomes domainUrl.
        ApiClient restored(world->store);
        QCOMPARE(UrlContainer::domainUrl, QStringLiteral("http://stored.example:9000"));
    }

    void folderUrls()
    {
        // domainUrl is set directly, with two trailing slashes. Each folder URL must still join
        // with exactly one slash.
        UrlContainer::domainUrl = QStringLiteral("https://erp.example//");
        QCOMPARE(UrlContainer::baseUrl(), QStringLiteral("https://erp.example/customersapi/"));
        QCOMPARE(UrlContainer::profileImgUrl(), QStringLiteral("https://erp.example/files/profile_images/"));
        QCOMPARE(UrlContainer::attachmentUrl(), QStringLiteral("https://erp.example/files/timeline_files/"));
    }

    void outsideTextStaysOneSegment_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("encoded");
        // pathSegment and queryValue must give the same result for these rows. Slash, question
        // mark, equals sign, hash and space are percent-encoded, while dots stay, so
        // "../5/comment" becomes "..%2F5%2Fcomment".
        QTest::newRow("plain id") << "17" << "17";
        QTest::newRow("slash and dots") << "../5/comment" << "..%2F5%2Fcomment";
        QTest::newRow("query and fragment") << "5?x=1#y" << "5%3Fx%3D1%23y";
        QTest::newRow("blank") << "a b" << "a%20b";
    }
    void outsideTextStaysOneSegment()
    {
        QFETCH(QString, value);
        QFETCH(QString, encoded);
        QCOMPARE(UrlContainer::pathSegment(value), encoded);
        QCOMPARE(UrlContainer::queryValue(value), encoded);
    }

    void emailPattern_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("dots before the at") << "first.last@norvex.example" << true;
        // hasMatch is a search, not a full match, so trailing text after a valid address still
        // counts.
        QTest::newRow("anything may follow") << "a@b.co, and more!" << true;
        // The pattern refuses underscores before the at sign and hyphens after it, and it needs a
        // dot after the host.
        QTest::newRow("underscore before the at") << "first_last@norvex.example" << false;
        QTest::newRow("hyphen after the at") << "a@my-host.example" << false;
        QTest::newRow("no dot after the host") << "a@host" << false;
    }
    void emailPattern()
    {
        QFETCH(QString, email);
        QFETCH(bool, accepted);
        QCOMPARE(UrlContainer::emailValidatorRegExp.match(email).hasMatch(), accepted);
    }
};

QTEST_MAIN(ServerAndTenantTest)
#include "test_server_and_tenant.moc"
