#pragma once
// The back-office screens under test: the real screens on their real routes in a window,
// the demo staff user signed in at the local server, a stub page for the routes they open,
// and helpers that read what the painted lists, the snack bars and the sheets show.

#include "core/route/route_helper.h"
#include "support/test_support.h"
#include "tk/navigator.h"
#include "tk/text_controller.h"
#include "view/components/custom_text_field.h"
#include "view/components/operations/ops_card_list.h"
#include "view/components/operations/ops_list_page.h"
#include "view/components/operations/ops_sheet.h"
#include "view/components/snackbar/snack_bar_widget.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

namespace backoffice {

inline void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Puts `text` into a field as typing would leave it.
inline void type(CustomTextField *field, const QString &text)
{
    field->controller()->setText(text);
}

// Presses the sheet's submit button and waits for the outcome: the sheet closed, or no longer busy.
inline bool save(OpsFormSheet *sheet)
{
    QPointer<OpsFormSheet> guard(sheet);
    QTest::mouseClick(sheet->submit(), Qt::LeftButton);
    return QTest::qWaitFor([guard] { return !guard || !guard->isOpen() || !guard->isSaving; }, 10000);
}

// A scripted reply to one method only.
inline devserver::ScriptedReply replyTo(const char *method, int status, std::string body, int times = -1)
{
    devserver::ScriptedReply r = testing::reply(status, std::move(body), times);
    r.method = method;
    return r;
}

inline devserver::ScriptedReply droppedTo(const char *method)
{
    devserver::ScriptedReply r = testing::dropped();
    r.method = method;
    return r;
}

// The columns of a table of scripted replies: a dropped connection, or a status and a body.
inline void replyColumns()
{
    QTest::addColumn<bool>("drop");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("body");
}

// Answers the POSTs to `path` with the current row's reply.
inline void scriptRowReply(devserver::DevServer &server, const std::string &path)
{
    QFETCH(bool, drop);
    QFETCH(int, status);
    QFETCH(QString, body);
    server.script(path, drop ? droppedTo("POST") : replyTo("POST", status, body.toStdString()));
}

// What a screen reader hears for each row of a painted list.
inline QStringList rowTexts(const OpsCardList *list)
{
    QStringList texts;
    for (int i = 0; i < list->model()->rowCount(); ++i)
        texts << list->model()->index(i, 0).data(Qt::AccessibleTextRole).toString();
    return texts;
}

// Records every snack bar as it is shown (they go away after their stay).
class SnackBarLog : public QObject {
public:
    struct Entry {
        QString kind; // "error", "success", "top"
        QString title;
        QString message;
        QColor background;
    };
    QList<Entry> entries;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ChildAdded)
            if (auto *bar = qobject_cast<SnackBarWidget *>(static_cast<QChildEvent *>(event)->child())) {
                const QString name = bar->objectName();
                const QString kind = name == QLatin1String("errorSnackBar")     ? QStringLiteral("error")
                                     : name == QLatin1String("successSnackBar") ? QStringLiteral("success")
                                                                               : QStringLiteral("top");
                entries << Entry{kind, bar->property("title").toString(), bar->property("message").toString(),
                                 bar->background()};
            }
        return QObject::eventFilter(watched, event);
    }
};

class Fixture {
public:
    testing::World world;
    SnackBarLog log;

    explicit Fixture(QSize size = {1280, 720}, const std::string &email = "staff@norvex.example",
                     const std::string &password = "Staff@2026")
    {
        world.signIn(email, password);
        tk::RouteTable table = RouteHelper().table();
        for (const QString &name : {RouteHelper::apiLogsScreen, RouteHelper::dashboardScreen}) {
            table.insert(name, [name](const QVariant &) {
                auto *page = new QLabel(name);
                page->setObjectName(name);
                return page;
            });
        }
        tk::nav().setRoutes(table);
        tk::nav().view()->resize(size);
        tk::nav().view()->installEventFilter(&log);
        tk::nav().view()->show();
        QApplication::setActiveWindow(tk::nav().view());
        settle();
    }
    ~Fixture()
    {
        tk::nav().view()->removeEventFilter(&log);
        tk::nav().view()->hide();
    }

    // Replaces the stack by `route` and gives its screen.
    template <class S>
    S *open(const QString &route, const QVariant &argument = {})
    {
        tk::nav().offAll(route, argument);
        settle();
        return qobject_cast<S *>(tk::nav().currentPage());
    }

    // Opens `route` and waits until its screen's first load has ended (null when it does not).
    template <class S>
    S *openLoaded(const QString &route, const QVariant &argument = {})
    {
        S *screen = open<S>(route, argument);
        if (screen && !QTest::qWaitFor([screen] { return !screen->isLoading; }, 10000))
            return nullptr;
        settle();
        return screen;
    }

    template <class W = QWidget>
    W *find(const QString &name) const
    {
        return tk::nav().view()->findChild<W *>(name);
    }

    // Every snack bar shown so far, in order: "error: text" or "success: text".
    QStringList snackBars() const
    {
        QStringList out;
        for (const auto &e : log.entries)
            if (e.kind != QLatin1String("top"))
                out << e.kind + QStringLiteral(": ") + e.message;
        return out;
    }
    QString lastSnackBar() const
    {
        const QStringList all = snackBars();
        return all.isEmpty() ? QString() : all.last();
    }

    // The titled notices at the top: "title | message", and their colours.
    QStringList topSnackBars() const
    {
        QStringList out;
        for (const auto &e : log.entries)
            if (e.kind == QLatin1String("top"))
                out << e.title + QStringLiteral(" | ") + e.message;
        return out;
    }
    QList<QColor> topSnackColors() const
    {
        QList<QColor> out;
        for (const auto &e : log.entries)
            if (e.kind == QLatin1String("top"))
                out << e.background;
        return out;
    }

    std::vector<devserver::LoggedRequest> sent(const std::string &path, const std::string &method = "POST") const
    {
        std::vector<devserver::LoggedRequest> out;
        for (const auto &r : world.server.requestsTo(path))
            if (r.method == method)
                out.push_back(r);
        return out;
    }
};

} // namespace backoffice
