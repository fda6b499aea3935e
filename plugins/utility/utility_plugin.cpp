/*
 * Answers five fixed method names with one JSON value each: the system's product name, or a folder
 * path from QStandardPaths with native separators. A folder the system does not report gives null.
 * Arguments are ignored, and any other name gets not-implemented.
 */
#include "norvex/plugins/utility.h"

#include "support/method_call.h"

#include <QDir>
#include <QStandardPaths>
#include <QString>
#include <QSysInfo>
#include <cstring>

namespace {

boost::json::value folder(QStandardPaths::StandardLocation location, bool create = false)
{
    const QString path = QStandardPaths::writableLocation(location);
    // writableLocation gives an empty string for a location it cannot determine; that becomes
    // null.
    if (path.isEmpty())
        return nullptr;
    // Only the application data folder asks for creation, missing parents included. If creation
    // fails the answer is null, not a path that does not exist.
    if (create && !QDir().mkpath(path))
        return nullptr;
    return norvex::plugins::toJson(QDir::toNativeSeparators(path));
}

void handleMethodCall(NorvexMethodCallRef call, const char *method, const char *, void *)
{
    using norvex::plugins::respond;
    if (std::strcmp(method, "getPlatformVersion") == 0)
        respond(call, norvex::plugins::toJson(QSysInfo::prettyProductName()));
    else if (std::strcmp(method, "getTemporaryDirectory") == 0)
        respond(call, folder(QStandardPaths::TempLocation));
    else if (std::strcmp(method, "getApplicationSupportDirectory") == 0)
        respond(call, folder(QStandardPaths::AppDataLocation, true));
    else if (std::strcmp(method, "getApplicationDocumentsDirectory") == 0)
        respond(call, folder(QStandardPaths::DocumentsLocation));
    else if (std::strcmp(method, "getDownloadsDirectory") == 0)
        respond(call, folder(QStandardPaths::DownloadLocation));
    else
        NorvexMethodCallRespondNotImplemented(call);
}

} // namespace

void NorvexUtilityPluginRegister(NorvexPluginRegistrarRef registrar)
{
    NorvexRegistrarSetMethodHandler(registrar, NORVEX_UTILITY_CHANNEL, handleMethodCall, nullptr);
}
