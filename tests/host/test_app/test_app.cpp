// A tiny application library for the host's and the plug-ins' tests, loaded by the engine as
// data/app.so. It writes its entry arguments as a JSON array to $NORVEX_TEST_ARGUMENTS_FILE and
// hands the engine a root view, at once or, with $NORVEX_TEST_DEFER_ROOT=1, only when the test
// calls norvex_test_app_show_root(). norvex_test_app_host() gives tests the engine's side, to
// send method calls to the plug-ins.

#include "norvex/app_host.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>

#define NORVEX_TEST_APP_API extern "C" __attribute__((visibility("default")))

namespace {

norvex::AppHost *appHost = nullptr;

void writeEntryArguments(const QStringList &arguments)
{
    const QString path = qEnvironmentVariable("NORVEX_TEST_ARGUMENTS_FILE");
    if (path.isEmpty())
        return;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact));
}

} // namespace

NORVEX_TEST_APP_API void norvex_test_app_show_root()
{
    if (!appHost)
        return;
    auto *root = new QLabel(QStringLiteral("NORVEX Workspace"));
    root->setObjectName(QStringLiteral("testAppRoot"));
    root->setAlignment(Qt::AlignCenter);
    root->setStyleSheet(QStringLiteral("background: #1f1f24; color: #d4af37; font-size: 28px;"));
    appHost->runApp(root);
}

NORVEX_TEST_APP_API norvex::AppHost *norvex_test_app_host()
{
    return appHost;
}

NORVEX_TEST_APP_API void norvex_app_main(norvex::AppHost *host)
{
    appHost = host;
    writeEntryArguments(host->entryArguments());
    if (qEnvironmentVariable("NORVEX_TEST_DEFER_ROOT") != QLatin1String("1"))
        norvex_test_app_show_root();
}
