#pragma once
// Shared fixtures of the test suites: a local workspace server on a free port, a settings
// file of the test's own, a credential store in memory and a clean registry and navigator.

#include "norvex/app_host.h"
#include "server.h"

#include <QColor>
#include <QImage>
#include <QMouseEvent>
#include <QSize>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <qcoro/qcorotask.h>

namespace tk {
class SettingsStore;
class MemoryCredentialStore;
} // namespace tk
class ApiClient;

namespace testing {

// Runs the event loop until the task is done and returns its value.
template <class T>
T await(QCoro::Task<T> &&task)
{
    return QCoro::waitFor(std::move(task));
}
inline void await(QCoro::Task<> &&task)
{
    QCoro::waitFor(std::move(task));
}

// A scripted reply of the local server: `status` and `body` (JSON, UTF-8), answering `times`
// requests (-1: until cleared).
inline devserver::ScriptedReply reply(int status, std::string body, int times = -1)
{
    devserver::ScriptedReply r;
    r.status = status;
    r.body = std::move(body);
    r.times = times;
    return r;
}

// A PNG picture of `size` in one colour, as the server sends pictures.
devserver::ScriptedReply pictureReply(QSize size, const QColor &color);

// The reply `r`, held back until the server stops: the client meets a server that does not
// answer, whatever the load of the machine, and its own time-out is what ends the wait.
inline devserver::ScriptedReply unanswered(devserver::ScriptedReply r)
{
    r.gate = std::make_shared<devserver::ReplyGate>();
    return r;
}

inline devserver::ScriptedReply dropped()
{
    devserver::ScriptedReply r;
    r.drop = true;
    return r;
}

// The contrast of two colours as the accessibility guidelines measure it, 1 to 21.
double contrastRatio(const QColor &a, const QColor &b);

// How many pixels of two pictures of one size differ by 3:1 or more (0 for sizes that differ):
// the mark that a change such as the keyboard's focus leaves, not a shade of what was there.
int markPixels(const QImage &a, const QImage &b);

// A mouse drag as a hand makes it: the pointer's screen position does not follow the widget
// as it moves under it. The events carry timestamps `stepMs` apart, so a drag can be slow (no
// flick) without the test waiting for it.
inline void drag(QWidget *w, QPoint from, QPoint to, int steps = 6, int stepMs = 1)
{
    static ulong clock = 1'000'000;
    const QPoint origin = w->mapToGlobal(QPoint(0, 0));
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), QPointF(origin + at), button, buttons, Qt::NoModifier);
        event.setTimestamp(clock);
        QCoreApplication::sendEvent(w, &event);
    };
    clock += 1000; // apart from any earlier gesture
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= steps; ++i) {
        clock += ulong(stepMs);
        send(QEvent::MouseMove, from + (to - from) * i / steps, Qt::NoButton, Qt::LeftButton);
    }
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

// The engine as the application's entry sees it, for tests that start the application whole:
// keeps the root view it is given and the exit code it is asked for.
class FakeHost : public norvex::AppHost {
public:
    QWidget *root = nullptr;
    int exitCode = -1;
    QStringList entryArguments() const override { return {}; }
    QString assetsPath() const override { return QString::fromLocal8Bit(qgetenv("NORVEX_ASSETS_DIR")); }
    void runApp(QWidget *r) override { root = r; }
    void invokeMethod(const QString &, const QString &, const QByteArray &,
                      std::function<void(const norvex::MethodResult &)> reply) override
    {
        reply({});
    }
    void exit(int code) override { exitCode = code; }
};

// One test's world: started in init(), torn down in cleanup().
class World {
public:
    World();
    ~World();

    devserver::DevServer server;
    QTemporaryDir dir;
    tk::SettingsStore *store = nullptr;       // registered; the test's own file
    tk::MemoryCredentialStore *credentials = nullptr; // the process-wide credential store
    ApiClient *api = nullptr;                 // registered, permanent

    QString settingsPath() const;
    // Signs `email` in at the server directly and stores its token as the client would.
    QString signIn(const std::string &email, const std::string &password);
    // The stored access token (the credential store's "access_token"), if any.
    std::optional<QString> storedToken() const;
    // Registers a navigator route table of empty pages named after the routes.
    void stubRoutes(const QStringList &names);
};

} // namespace testing
