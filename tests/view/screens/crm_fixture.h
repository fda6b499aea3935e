#pragma once
// The CRM record screens under test: the real route table over the local workspace server, the
// demo administrator signed in, "Rs." stored as the currency symbol, and helpers to read what a
// card, a list or a details page shows.

#include "core/route/route_helper.h"
#include "core/utils/settings_keys.h"
#include "data/controller/common/record_controller.h"
#include "support/test_support.h"
#include "tk/http.h"
#include "tk/navigator.h"
#include "tk/settings_store.h"
#include "tk/widgets/refresh_area.h"
#include "view/components/crm_screens.h"
#include "view/components/custom_app_bar.h"
#include "view/components/no_data_widget.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QTest>
#include <algorithm>
#include <string>

namespace crmtest {

// JSON written with single quotes, so that test tables read plainly (and the meta-object
// compiler, which misreads raw strings, sees ordinary ones): J("{'id':'7'}") is {"id":"7"}.
struct J {
    std::string text;
    explicit J(const char *singleQuoted) : text(singleQuoted) { std::replace(text.begin(), text.end(), '\'', '"'); }
    operator std::string() const { return text; }
    operator QString() const { return QString::fromStdString(text); }
    operator QByteArray() const { return QByteArray::fromStdString(text); }
};
inline std::string operator+(const J &a, const std::string &b) { return a.text + b; }
inline std::string operator+(const std::string &a, const J &b) { return a + b.text; }
inline QString operator+(const J &a, const QString &b) { return QString(a) + b; }
inline QString operator+(const QString &a, const J &b) { return a + QString(b); }
inline QTestData &operator<<(QTestData &data, const J &value) { return data << QString(value); }

// Every text of a card, row by row, start before end.
inline QStringList textsOf(const RecordCard &card)
{
    QStringList texts;
    for (const CardRow &row : card.rows)
        if (row.kind == CardRow::Kind::Texts)
            texts << row.start.text << row.end.text;
    return texts;
}

// A list or details reply of the local server: {"success": true, "data": <data>}.
inline devserver::ScriptedReply ok(const std::string &data, int delayMs = 0)
{
    devserver::ScriptedReply r = testing::reply(200, J("{'success': true, 'message': 'ok', 'data': ") + data + "}");
    r.delayMs = delayMs;
    return r;
}

inline void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

class Screens {
public:
    testing::World world;

    explicit Screens(QSize size = QSize(1280, 720), bool currency = true)
    {
        world.signIn("admin@norvex.example", "Admin@2026");
        if (currency)
            world.store->setString(SettingsKeys::currencySymbol, QStringLiteral("Rs."));
        tk::RouteTable table = RouteHelper().table();
        for (const char *stub : {"/dashboard_screen", "/api_logs_screen"})
            table.insert(QString::fromLatin1(stub), [stub](const QVariant &) {
                auto *page = new QLabel(QString::fromLatin1(stub));
                page->setObjectName(QString::fromLatin1(stub));
                return page;
            });
        tk::nav().setRoutes(table);
        tk::nav().view()->resize(size);
        tk::nav().view()->show();
        (void)QTest::qWaitForWindowExposed(tk::nav().view());
    }

    ~Screens()
    {
        tk::nav().view()->hide();
        tk::Http::client()->clearConnectionCache();
        QCoreApplication::processEvents();
    }

    // Pushes `route` and waits until its first load has ended.
    template <class S>
    S *open(const QString &route, const QVariant &argument = {})
    {
        if (!tk::nav().push(route, argument))
            return nullptr;
        auto *screen = qobject_cast<S *>(tk::nav().currentPage());
        if (!screen)
            return nullptr;
        if (!QTest::qWaitFor([screen] { return screen->controller() && !screen->controller()->isLoading; }, 10000))
            return nullptr;
        settle();
        return screen;
    }

    // Scripts the details reply of record `id` at `path` ("invoices/7") with `fields` (JSON
    // members after "id"), then opens `route` for it.
    template <class S>
    S *openRecord(const QString &route, const std::string &path, const QString &id, const std::string &fields)
    {
        world.server.script(path, ok("{\"id\":\"" + id.toStdString() + "\"," + fields + "}"));
        return open<S>(route, id);
    }

    size_t requestsTo(const std::string &path) const { return world.server.requestsTo(path).size(); }
};

} // namespace crmtest
