// Module rights and the language choice, against a real settings file.

#include "core/utils/settings_keys.h"
#include "data/controller/common/theme_controller.h"
#include "data/controller/localization/localization_controller.h"
#include "data/services/permission_service.h"
#include "test_support.h"
#include "tk/json.h"
#include "tk/settings_store.h"
#include "tk/translations.h"

// Each test gets a fresh testing::World, so stored rights, language and theme start empty.
class PermissionsAndLanguageTest : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::World> world;

private slots:
    void init() { world = std::make_unique<testing::World>(); }
    void cleanup() { world.reset(); }

    void can_data()
    {
        QTest::addColumn<bool>("admin");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("allowed");
        // Modules map action names to values and only a JSON boolean true grants; the rows below
        // each try one other kind of value.
        const QString rights = R"({"tasks": {"read": true, "create": 1, "update": "true", "delete": true},
                                   "Tasks": {"read": false}, "expenses": ["read"], "pos": "all",
                                   "orders": {"create": true}})";
        // An admin is allowed anything, even an unknown module and action.
        QTest::newRow("admin passes anything") << true << rights << "nothing" << "fly" << true;
        // "VIEW" is checked against "read", and the action's case is ignored.
        QTest::newRow("view is read, any case") << false << rights << "tasks" << "VIEW" << true;
        // "create" holds the number 1, not true, so it is refused.
        QTest::newRow("only boolean true counts") << false << rights << "tasks" << "create" << false;
        // "edit" is checked against "update", whose value is the string "true", so it is refused.
        QTest::newRow("text true does not count") << false << rights << "tasks" << "edit" << false;
        QTest::newRow("delete") << false << rights << "tasks" << "delete" << true;
        // "Tasks" is its own module with read false; "tasks" does not stand in for it.
        QTest::newRow("names are case-sensitive") << false << rights << "Tasks" << "read" << false;
        QTest::newRow("a list entry is skipped") << false << rights << "expenses" << "read" << false;
        // "add" is checked against "create", which is true for orders.
        QTest::newRow("others still read") << false << rights << "orders" << "add" << true;
        QTest::newRow("unknown action") << false << rights << "orders" << "approve" << false;
        QTest::newRow("unknown module") << false << rights << "pos" << "read" << false;
        // Stored text that does not parse, or parses to something other than an object, grants
        // nothing.
        QTest::newRow("stored text not json") << false << "{oops" << "tasks" << "read" << false;
        QTest::newRow("stored json not an object") << false << "[1]" << "tasks" << "read" << false;
    }
    void can()
    {
        QFETCH(bool, admin);
        QFETCH(QString, stored);
        QFETCH(QString, module);
        QFETCH(QString, action);
        QFETCH(bool, allowed);
        world->store->setBool(SettingsKeys::isAdmin, admin);
        world->store->setString(SettingsKeys::userGranularPermissions, stored);
        PermissionService service(world->store);
        QCOMPARE(service.can(module, action), allowed);
    }

    void savingReplacesTheRightsAndTheStoredText()
    {
        PermissionService service(world->store);
        // The second argument is the admin flag; canUpdate takes no module here and is still
        // expected true after this save.
        service.savePermissions(tk::json::parse(QStringLiteral(R"({"tasks": {"create": true, "update": true}})")), false);
        QVERIFY(service.canCreate(QStringLiteral("tasks")));
        QVERIFY(service.canUpdate());
        // A second service on the same store sees the saved rights, so savePermissions writes them
        // to the settings.
        PermissionService restored(world->store); // the next start
        QVERIFY(restored.canCreate(QStringLiteral("tasks")));

        // Rights that are not an object leave none behind, now or at the next start.
        service.savePermissions(tk::json::parse(QStringLiteral("[\"tasks\"]")), false);
        QVERIFY(!service.canCreate(QStringLiteral("tasks")));
        QVERIFY(!world->store->contains(SettingsKeys::userGranularPermissions));
        QVERIFY(!PermissionService(world->store).canCreate(QStringLiteral("tasks")));
        // With no rights but the admin flag set, any action on any module is allowed.
        service.savePermissions(std::nullopt, true);
        QVERIFY(service.can(QStringLiteral("anything"), QStringLiteral("delete")));
    }

    void theLanguageChoiceIsStoredAndRestored()
    {
        LocalizationController fresh(world->store);
        // With no stored choice the locale is en_US.
        QCOMPARE(fresh.locale, (AppLocale{QStringLiteral("en"), QStringLiteral("US")}));
        QVERIFY(!world->store->contains(SettingsKeys::languageCode)); // nothing stored until chosen
        // setLanguage stores both codes and switches the process-wide Translations.
        fresh.setLanguage({QStringLiteral("fr"), QStringLiteral("US")});
        QCOMPARE(world->store->getString(SettingsKeys::languageCode), std::optional<QString>(QStringLiteral("fr")));
        QCOMPARE(world->store->getString(SettingsKeys::countryCode), std::optional<QString>(QStringLiteral("US")));
        QCOMPARE(tk::Translations::instance().languageCode(), QStringLiteral("fr"));
        LocalizationController next(world->store);
        QCOMPARE(next.locale, (AppLocale{QStringLiteral("fr"), QStringLiteral("US")}));
        // Arabic makes the controller report right-to-left.
        next.setLanguage({QStringLiteral("ar"), QStringLiteral("US")});
        QVERIFY(next.isRightToLeft());
    }

    void lookupFallsBackToTheSourceText()
    {
        auto &t = tk::Translations::instance();
        t.addTable(QStringLiteral("fr_US"), {{QStringLiteral("Sign In"), QStringLiteral("Se connecter")}});
        // Translations is a single instance, so the language is set here so the result does not
        // depend on what an earlier test left.
        t.setLanguage(QStringLiteral("en"));
        QCOMPARE(tk::tr("Sign In"), QStringLiteral("Sign In"));
        t.setLanguage(QStringLiteral("fr"));
        // With "fr" set, the table added under "fr_US" answers; a text missing from it comes back
        // unchanged.
        QCOMPARE(tk::tr("Sign In"), QStringLiteral("Se connecter"));
        QCOMPARE(tk::tr("Not translated"), QStringLiteral("Not translated"));
    }

    void everyTranslationFileReadsAsATable()
    {
        // Each code of the four shipped languages must read as a table; an unknown code gives an
        // empty optional.
        for (const QString code : {"en", "ar", "es", "fr"}) {
            const auto table = LocalizationController::readTable(code);
            QVERIFY2(table.has_value(), qPrintable(code));
        }
        QVERIFY(!LocalizationController::readTable(QStringLiteral("xx")));
    }

    void theThemeFlagFlipsAndIsStored()
    {
        ThemeController theme(world->store);
        // The test calls _loadCurrentTheme on each controller before reading darkTheme; with
        // nothing stored it is light.
        theme._loadCurrentTheme();
        QVERIFY(!theme.darkTheme);
        // Each changeTheme flips the flag and stores it, so a controller built later reads dark,
        // and the second flip stores false.
        theme.changeTheme();
        QCOMPARE(world->store->getBool(SettingsKeys::theme), std::optional<bool>(true));
        ThemeController restored(world->store);
        restored._loadCurrentTheme();
        QVERIFY(restored.darkTheme);
        theme.changeTheme();
        QCOMPARE(world->store->getBool(SettingsKeys::theme), std::optional<bool>(false));
    }
};

QTEST_MAIN(PermissionsAndLanguageTest)
#include "test_permissions_and_language.moc"
