/*
 * Checks a registry of shared objects keyed by type: put keeps the first instance and destroys
 * later ones, lazy entries build at first lookup, entries put while a route builds leave with it
 * unless permanent, and recreated entries rebuild after removal. init clears navigator and
 * registry, flushes deferred deletions and zeroes the counters.
 */
#include "tk/navigator.h"
#include "tk/registry.h"

#include <QLabel>
#include <QTest>

namespace {
// Counts constructions and destructions over all instances; init zeroes both.
struct Service : QObject {
    explicit Service(int tag) : tag(tag) { ++built; }
    ~Service() override { ++destroyed; }
    int tag;
    static inline int built = 0;
    static inline int destroyed = 0;
};
struct Other : QObject {};
} // namespace

class RegistryTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        tk::nav().reset();
        tk::registry().reset();
        // Pending deferred deletions are carried out now, before the counters are zeroed, so they
        // do not count in the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Service::built = Service::destroyed = 0;
    }

    void putKeepsTheExistingInstanceAndDropsTheNewOne()
    {
        auto *first = tk::registry().put(new Service(1));
        auto *second = tk::registry().put(new Service(2));
        QCOMPARE(second, first);
        QCOMPARE(tk::registry().find<Service>()->tag, 1);
        QCOMPARE(Service::built, 2); // the dropped object's constructor did run
        // The dropped Service is destroyed within put, counted without flushing deferred
        // deletions.
        QCOMPARE(Service::destroyed, 1);
    }

    void lazyEntriesBuildAtFirstLookupAndPutFindsThem()
    {
        tk::registry().lazyPut<Service>([] { return new Service(7); });
        QVERIFY(tk::registry().isRegistered<Service>());
        // Registering lazily builds nothing; the factory first runs when put meets the entry,
        // which then returns tag 7 instead of 8.
        QCOMPARE(Service::built, 0);
        auto *kept = tk::registry().put(new Service(8));
        QCOMPARE(kept->tag, 7);
        QCOMPARE(tk::registry().find<Service>(), kept);
        QVERIFY(!tk::registry().find<Other>());
    }

    void instancesGoWithTheRouteThatRegisteredThem()
    {
        tk::RouteTable routes;
        routes.insert(QStringLiteral("/a"), [](const QVariant &) { return new QLabel; });
        routes.insert(QStringLiteral("/b"), [](const QVariant &) {
            tk::registry().put(new Service(3));
            return new QLabel;
        });
        tk::nav().setRoutes(routes);
        // true marks Other permanent, so going back leaves it registered.
        tk::registry().put(new Other, true);
        QVERIFY(tk::nav().push(QStringLiteral("/a")));
        QVERIFY(tk::nav().push(QStringLiteral("/b")));
        QVERIFY(tk::registry().isRegistered<Service>());
        QVERIFY(tk::nav().back());
        QVERIFY(!tk::registry().isRegistered<Service>());
        QVERIFY(tk::registry().isRegistered<Other>()); // permanent
        // The route's Service goes by deferred deletion, hence the flush before the count.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(Service::destroyed, 1);
    }

    void recreatedEntriesAreBuiltAgainAfterRemoval()
    {
        int builds = 0;
        tk::registry().lazyPut<Service>([&builds] { return new Service(++builds); }, true);
        QCOMPARE(tk::registry().find<Service>()->tag, 1);
        // remove succeeds, yet the entry stays registered with its factory kept, so the next find
        // builds again, giving tag 2.
        QVERIFY(tk::registry().remove<Service>());
        QVERIFY(tk::registry().isRegistered<Service>());
        QCOMPARE(tk::registry().find<Service>()->tag, 2);
    }

    void permanentEntriesSurviveRemoval()
    {
        tk::registry().put(new Service(1), true);
        // A permanent entry refuses removal, and remove returns false.
        QVERIFY(!tk::registry().remove<Service>());
        QCOMPARE(tk::registry().find<Service>()->tag, 1);
    }
};

QTEST_MAIN(RegistryTest)
#include "test_registry.moc"
