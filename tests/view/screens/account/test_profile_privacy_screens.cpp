// The profile page (the record's name and subtitle rules, the rows and their empty values, a
// failed load) and the privacy page (the document from each reply shape), and what both send.

#include "core/route/route_helper.h"
#include "core/utils/url_container.h"
#include "data/controller/privacy/privacy_controller.h"
#include "data/controller/profile/profile_controller.h"
#include "data/data_test_support.h"
#include "pictures.h"
#include "tk/widgets/network_image.h"
#include "view/components/circle_image_widget.h"
#include "view/components/card_column.h"
#include "view/components/custom_loader.h"
#include "tk/widgets/html_view.h"
#include "view/screens/privacy/privacy_policy_screen.h"
#include "view/screens/profile/profile_screen.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QTest>

using namespace testing;

// Checks the profile page against scripted "profile" replies and the privacy page against scripted
// "knowledge_base/privacy-policy" replies, including the headers each request carried. Each slot
// gets a fresh DataWorld with a signed-in user and the full route table. open() puts the profile
// page alone on the stack, finds its ProfileController in the registry and waits for the load. The
// text and body helpers then read the name, subtitle and detail rows by object name. The profile
// request is expected to carry a bearer token; the privacy request carries none.
class ProfilePrivacyScreensTest : public QObject {
    Q_OBJECT
    std::unique_ptr<DataWorld> world;

    // The controller is looked up in the registry after navigation, since the page's construction
    // puts it there.
    ProfileScreen *open()
    {
        tk::nav().offAll(RouteHelper::profileScreen);
        auto *screen = qobject_cast<ProfileScreen *>(tk::nav().currentPage());
        auto *c = tk::registry().find<ProfileController>();
        // Null for a wrong page, a missing controller or a load still running after 10 seconds;
        // callers QVERIFY it.
        if (!screen || !c || !QTest::qWaitFor([c] { return !c->isLoading; }, 10000))
            return nullptr;
        return screen;
    }
    static QString text(ProfileScreen *s, const char *name)
    {
        auto *l = s->findChild<QLabel *>(QString::fromLatin1(name));
        return l ? l->text() : QStringLiteral("<none>");
    }
    // The card column is dereferenced at once, so it must exist; body() is its value text.
    static QString body(ProfileScreen *s, const char *name)
    {
        return s->findChild<CardColumn *>(QString::fromLatin1(name))->body();
    }

private slots:
    void init()
    {
        world = std::make_unique<DataWorld>();
        world->signIn("staff@norvex.example", "Staff@2026");
        // The full route table, so every route the profile or privacy page could push exists.
        tk::nav().setRoutes(RouteHelper().table());
        // The view is sized and shown so loaders and views have real visibility to check.
        tk::nav().view()->resize(700, 900);
        tk::nav().view()->show();
    }
    void cleanup()
    {
        // Leftover snacks are drained so later tests count only their own.
        takeSnacks();
        tk::nav().view()->hide();
        world.reset();
    }

    // Each blank-separated word gets an upper-case first letter and the rest lower case.
    void capitalizing_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("mixed case") << "bILAL" << "Bilal";
        // Every word is capitalized, short ones included.
        QTest::newRow("two words") << "van der BERG" << "Van Der Berg";
        // Only blanks split words, so the letter after an apostrophe is lowered: "o'NEIL" gives
        // "O'neil".
        QTest::newRow("after an apostrophe") << "o'NEIL" << "O'neil";
        // Runs of blanks are kept as they are, not collapsed.
        QTest::newRow("double blank kept") << "a  b" << "A  B";
        QTest::newRow("only blanks") << "   " << "   ";
        QTest::newRow("empty") << "" << "";
    }
    void capitalizing()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        // capitalize is static, so it is tested without building the page.
        QCOMPARE(ProfileScreen::capitalize(in), out);
    }

    void theRecordAsShown_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QStringList>("shown"); // name, subtitle, e-mail, phone, address
        // Both names are capitalized word by word, the type is title-cased after the company, and
        // a numeric phone shows as its digits.
        QTest::newRow("full record")
            << R"({"first_name": "bILAL", "last_name": "van der berg", "company_name": "Crescent Trading Co.",
                   "type": "staff member", "role_title": "Planner", "email": "bilal@norvex.example",
                   "phone": 3001234567, "address": "12 Mall Road, Lahore"})"
            << QStringList{"Bilal Van Der Berg", "Crescent Trading Co. - Staff Member", "bilal@norvex.example",
                           "3001234567", "12 Mall Road, Lahore"};
        // Without a type the capitalized role title is used; without a company the default
        // workspace name comes first.
        QTest::newRow("no type: the role title") << R"({"first_name": "Sara", "role_title": "staff member"})"
                                                 << QStringList{"Sara", "NORVEX Workspace - Staff Member", "", "-", ""};
        // With neither type nor role title the subtitle ends with " - "; a missing phone shows "-"
        // while e-mail and address stay empty.
        QTest::newRow("neither") << R"({"last_name": "Khan", "company_name": "Khan & Sons"})"
                                 << QStringList{"Khan", "Khan & Sons - ", "", "-", ""};
        // A null record gives the same fallbacks as an empty one.
        QTest::newRow("no data") << "null" << QStringList{"", "NORVEX Workspace - ", "", "-", ""};
    }
    void theRecordAsShown()
    {
        QFETCH(QString, data);
        QFETCH(QStringList, shown);
        // The record is wrapped in the success envelope by hand; the "null" row gives "data":
        // null.
        world->server.script("profile", reply(200, R"({"success": true, "data": )" + data.toStdString() + "}"));
        ProfileScreen *screen = open();
        QVERIFY(screen);
        QCOMPARE((QStringList{text(screen, "profileName"), text(screen, "profileSubtitle"), body(screen, "profileEmail"),
                              body(screen, "profilePhone"), body(screen, "profileAddress")}),
                 shown);
        const auto sent = world->server.requestsTo("profile");
        QCOMPARE(sent.size(), size_t(1));
        // rfind from position 0 only matches at the start, so this is a prefix test for "Bearer ".
        QVERIFY(sent.front().header("authorization").rfind("Bearer ", 0) == 0);
        // A successful load shows no snack.
        QVERIFY(takeSnacks().isEmpty());
    }

    void theLoaderShowsUntilTheLoadEnds()
    {
        devserver::ScriptedReply slow = reply(200, R"({"success": true, "data": {"first_name": "Sara"}})");
        // A 200 ms delay keeps the load running long enough to see the loader before the reply.
        slow.delayMs = 200;
        world->server.script("profile", slow);
        tk::nav().offAll(RouteHelper::profileScreen);
        auto *screen = tk::nav().currentPage();
        // Checked right after navigation, before the event loop has delivered the reply.
        QVERIFY(screen->findChild<CustomLoader *>()->isVisibleTo(screen));
        // The loader hides once the reply is handled and the name is filled in.
        QTRY_VERIFY(!screen->findChild<CustomLoader *>()->isVisibleTo(screen));
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("profileName"))->text(), QStringLiteral("Sara"));
    }

    void aFailedLoadShowsTheEmptyForm()
    {
        world->server.script("profile", reply(500, ""));
        ProfileScreen *screen = open();
        QVERIFY(screen);
        // A failed load reports one error snack and leaves the page with its empty-record
        // fallbacks.
        QCOMPARE(snackTexts(takeSnacks()), QStringList{"error: Server Error"});
        // The subtitle is built from the default workspace name and an empty type, the same as for
        // a null record.
        QCOMPARE(text(screen, "profileSubtitle"), QStringLiteral("NORVEX Workspace - "));
        QCOMPARE(body(screen, "profilePhone"), QStringLiteral("-"));
    }

    // The avatar is kept at its circle's 80 by 80, whatever it declares; a hostile server's
    // avatar (a compressed SVG of 300 KB whose text unpacks to 1.2 MB, far beyond what an
    // avatar needs) is refused, and the placeholder stays.
    void theAvatarIsKeptAtItsCircle_data()
    {
        QTest::addColumn<QByteArray>("picture");
        QTest::addColumn<bool>("shown");
        // A 1024 by 1024 photo, far larger than the 80 by 80 circle, encoded to JPEG in memory.
        QImage photo(1024, 1024, QImage::Format_RGB32);
        photo.fill(QColor(0xF5, 0x9E, 0x0B));
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        photo.save(&buffer, "JPEG");
        QTest::newRow("an ordinary photo") << jpeg << true;
        // The drawing is built by the test server's picture helpers and gzipped.
        QTest::newRow("a compressed SVG drawing of 20000 shapes")
            << QByteArray::fromStdString(devserver::pictures::gzip(devserver::pictures::svgDrawing(1000, 1000, 20000)))
            << false;
    }
    void theAvatarIsKeptAtItsCircle()
    {
        QFETCH(QByteArray, picture);
        QFETCH(bool, shown);
        // Both the memory cache and the cached file are cleared so the avatar is fetched from this
        // row's reply, not from a previous row's.
        tk::NetworkImage::clearMemoryCache();
        // The avatar's file path answers with the raw picture bytes.
        world->server.script("/files/profile_images/sara", reply(200, picture.toStdString()));
        QFile::remove(tk::NetworkImage::cacheFileOf(UrlContainer::profileImgUrl() + "sara"));
        // The record names the avatar file that was just scripted.
        world->server.script("profile", reply(200, R"({"success": true, "data": {"first_name": "Sara", "avatar": "sara"}})"));
        ProfileScreen *screen = open();
        QVERIFY(screen);
        tk::NetworkImage *avatar = screen->findChild<CircleImageWidget *>("profileAvatar")->networkImage();
        QVERIFY(avatar);
        // Waits until the image has either loaded or failed.
        QTRY_VERIFY(avatar->state() != tk::NetworkImage::State::Loading);
        QCOMPARE(avatar->state(), shown ? tk::NetworkImage::State::Loaded : tk::NetworkImage::State::Failed);
        if (shown)
            QCOMPARE(avatar->image().size(), QSize(80, 80) * avatar->devicePixelRatioF());
    }

    void thePrivacyDocument_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body"); // "" for the server's own page
        QTest::addColumn<QString>("shown"); // the start of the text as read
        QTest::addColumn<bool>("failed"); // an error snack bar shows
        // Status 0 leaves the endpoint unscripted, so the test server's own page answers.
        QTest::newRow("the server's page") << 0 << "" << "Privacy Policy" << false;
        // A string in data is the document itself; tags are dropped in the plain text.
        QTest::newRow("data as the document") << 200 << R"({"success": true, "data": "<p>We keep <b>little</b>.</p>"})"
                                              << "We keep little." << false;
        // An object in data gives its description as the document.
        QTest::newRow("data.description") << 200 << R"({"success": true, "data": {"description": "<h2>Terms</h2>"}})"
                                          << "Terms" << false;
        // An object without a description leaves the view empty, with no snack.
        QTest::newRow("no document") << 200 << R"({"success": true, "data": {"title": "Privacy"}})" << "" << false;
        // A body that is not JSON also shows nothing and reports nothing.
        QTest::newRow("not JSON") << 200 << "<html>maintenance</html>" << "" << false;
        // Only a failed status brings an error snack.
        QTest::newRow("a failed load") << 500 << "" << "" << true;
    }
    void thePrivacyDocument()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, shown);
        QFETCH(bool, failed);
        // Status 0 skips scripting, so the server's built-in reply is used.
        if (status)
            world->server.script("knowledge_base/privacy-policy", reply(status, body.toStdString()));
        tk::nav().offAll(RouteHelper::privacyScreen);
        auto *screen = qobject_cast<PrivacyPolicyScreen *>(tk::nav().currentPage());
        QVERIFY(screen);
        auto *c = tk::registry().find<PrivacyController>();
        // Right after navigation the load is running and the loader is visible.
        QVERIFY(c->isLoading && screen->findChild<CustomLoader *>()->isVisibleTo(screen));
        QTRY_VERIFY(!c->isLoading);
        QVERIFY(!screen->findChild<CustomLoader *>()->isVisibleTo(screen));
        // The view is shown even for an empty document.
        QVERIFY(screen->htmlView()->isVisibleTo(screen));
        // Every string starts with the empty string, so for empty rows this passes trivially; the
        // check below covers them.
        QVERIFY(screen->htmlView()->plainText().trimmed().startsWith(shown));
        if (shown.isEmpty())
            QVERIFY(screen->htmlView()->plainText().trimmed().isEmpty());
        // A successful or unparsable reply brings no snack, a failed one a single error snack.
        const QList<Snack> snacks = takeSnacks();
        QCOMPARE(snacks.size(), failed ? 1 : 0);
        if (failed)
            QCOMPARE(snacks.first().kind, QStringLiteral("error"));
        // A public page: no token travels, even with a user signed in.
        const auto sent = world->server.requestsTo("knowledge_base/privacy-policy");
        // One request, even though the page's loader and the view both react to it.
        QCOMPARE(sent.size(), size_t(1));
        // The request carries no authorization header at all.
        QVERIFY(!sent.front().hasHeader("authorization"));
    }

    // A document long enough to be prepared on the worker: the loader stays until the view shows
    // it, and the page is never shown empty meanwhile.
    void aLargeDocumentKeepsTheLoaderUntilItIsShown()
    {
        std::string document = "<h2>Privacy</h2>";
        // 8000 repeated paragraphs make a document large enough that the view prepares it off the
        // main thread.
        for (int i = 0; i < 8000; ++i)
            document += "<p>We keep what the law asks of us, and no more.</p>";
        world->server.script("knowledge_base/privacy-policy",
                             reply(200, R"({"success": true, "data": ")" + document + R"("})"));
        tk::nav().offAll(RouteHelper::privacyScreen);
        auto *screen = qobject_cast<PrivacyPolicyScreen *>(tk::nav().currentPage());
        QVERIFY(screen);
        auto *c = tk::registry().find<PrivacyController>();
        auto *loader = screen->findChild<CustomLoader *>();
        bool loaderWhilePreparing = false;
        QObject watching;
        // Watches the moment the controller has finished loading while the view is still
        // preparing: the loader must be visible then and the view hidden.
        connect(c, &PrivacyController::changed, &watching, [&] {
            if (!c->isLoading && screen->htmlView()->isPreparing())
                loaderWhilePreparing = loader->isVisibleTo(screen) && !screen->htmlView()->isVisibleTo(screen);
        });
        QTRY_VERIFY(!c->isLoading);
        // That moment was actually reached, not skipped.
        QVERIFY(loaderWhilePreparing);
        // The view finishes preparing later, and only then do the loader and view swap.
        QTRY_VERIFY(!screen->htmlView()->isPreparing());
        QVERIFY(!loader->isVisibleTo(screen));
        QVERIFY(screen->htmlView()->isVisibleTo(screen));
        QVERIFY(screen->htmlView()->plainText().startsWith(QStringLiteral("Privacy")));
        // The shown text ends in an ellipsis character rather than the last paragraph's full stop.
        QVERIFY(screen->htmlView()->plainText().endsWith(QStringLiteral("\u2026")));
    }
};

// Builds a full QApplication and runs every slot of ProfilePrivacyScreensTest.
QTEST_MAIN(ProfilePrivacyScreensTest)
#include "test_profile_privacy_screens.moc"
