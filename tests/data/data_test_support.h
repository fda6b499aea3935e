#pragma once
// Helpers of the data layer's suites: the chain a screen registers, the snack bars shown, and
// scripted replies of the local workspace server.

#include "data/services/api_client.h"
#include "support/test_support.h"
#include "tk/http.h"
#include "tk/navigator.h"
#include "tk/registry.h"

#include <QWidget>

namespace testing {

// The test's world, closing the client's kept-alive connections before the server stops, so
// that stopping does not wait for the server's keep-alive time-out.
struct DataWorld : World {
    ~DataWorld()
    {
        tk::Http::client()->clearConnectionCache();
        QCoreApplication::processEvents();
    }
};

struct Snack {
    QString kind; // "success" or "error"
    QString message;
};

// Every snack bar shown since the last call, in order; the queue is emptied.
inline QList<Snack> takeSnacks()
{
    QList<Snack> shown;
    while (QWidget *bar = tk::nav().currentSnackBar()) {
        shown.append({bar->objectName() == QLatin1String("successSnackBar") ? QStringLiteral("success")
                                                                              : QStringLiteral("error"),
                      bar->property("message").toString()});
        tk::nav().dismissSnackBar(bar);
    }
    return shown;
}

inline QStringList snackTexts(const QList<Snack> &snacks)
{
    QStringList out;
    for (const Snack &s : snacks)
        out << s.kind + QStringLiteral(": ") + s.message;
    return out;
}

// The chain a screen registers: the repository over the registered client, the controller
// over the repository.
template <class Controller, class Repo>
Controller *registerChain(World &world)
{
    auto *repo = tk::registry().put(new Repo(world.api));
    return tk::registry().put(new Controller(repo));
}

// The same over the registered client, from a route builder.
template <class Controller, class Repo>
Controller *registerChainFor()
{
    auto *repo = tk::registry().put(new Repo(tk::registry().find<ApiClient>()));
    return tk::registry().put(new Controller(repo));
}

} // namespace testing
