#pragma once
// What the engine offers the application code it loads: the entry arguments, a place for the
// root view, the message channels to the native plug-ins, and the way to end the run.
//
// The application library exports one function, `norvex_app_main` (or the entry point named
// in the project record), which the engine calls once with its host.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace norvex {

struct MethodResult {
    enum class Kind { Success, Error, NotImplemented };
    Kind kind = Kind::NotImplemented;
    QByteArray json;     // the result, for Success
    QString errorCode;   // for Error
    QString errorMessage;
};

class AppHost {
public:
    virtual ~AppHost() = default;

    virtual QStringList entryArguments() const = 0;
    // The assets folder of the project record, resolved.
    virtual QString assetsPath() const = 0;
    // Shows `root` as the engine's view content; the engine takes it over.
    virtual void runApp(QWidget *root) = 0;
    // Sends a method call to the native plug-in that answers `channel`; `reply` runs once on
    // the UI thread (NotImplemented when no plug-in answers the channel).
    virtual void invokeMethod(const QString &channel, const QString &method, const QByteArray &argumentsJson,
                              std::function<void(const MethodResult &)> reply) = 0;
    // Ends the process with `code` (the application cannot go on).
    virtual void exit(int code) = 0;
};

using AppEntry = void (*)(AppHost *host);

} // namespace norvex

#define NORVEX_APP_DEFAULT_ENTRY "norvex_app_main"
