/*
 * Holds the signed-in user's rights per module, read from a JSON object whose keys are module
 * names and whose values hold boolean flags. The constructor restores the admin flag and the last
 * stored rights from the settings store. savePermissions replaces both at sign-in and keeps the
 * JSON text for the next start. Each load or save ends with notify(). can() and the static
 * allows() answer whether an action may be offered.
 */
#include "data/services/permission_service.h"

#include "core/utils/settings_keys.h"
#include "tk/json.h"
#include "tk/registry.h"
#include "tk/settings_store.h"

#include <boost/json/object.hpp>

namespace bj = boost::json;

ModulePermission ModulePermission::fromJson(const bj::object &json)
{
    auto isTrue = [&json](const char *key) {
        const bj::value *v = json.if_contains(key);
        return v && v->is_bool() && v->get_bool();
    };
    ModulePermission p;
    p.read = isTrue("read");
    p.create = isTrue("create");
    p.update = isTrue("update");
    p.delete_ = isTrue("delete");
    return p;
}

PermissionService::PermissionService(tk::SettingsStore *store, QObject *parent)
    : tk::Controller(parent), m_store(store)
{
    loadStoredPermissions();
}

void PermissionService::fill(const bj::object &object)
{
    // Members whose value is not an object are skipped; a repeated module key keeps its last
    // value.
    for (const auto &kv : object)
        if (kv.value().is_object())
            permissions.insert(tk::json::toQString(kv.key()), ModulePermission::fromJson(kv.value().get_object()));
}

void PermissionService::loadStoredPermissions()
{
    // Without a store, the user is not an admin and holds no rights.
    isAdmin = m_store ? m_store->getBool(SettingsKeys::isAdmin).value_or(false) : false;
    const auto stored = m_store ? m_store->getString(SettingsKeys::userGranularPermissions) : std::nullopt;
    if (!stored || stored->isEmpty()) {
        notify();
        return;
    }
    try {
        const bj::value v = tk::json::parse(*stored);
        // A stored text that parses to something other than an object also leaves the rights
        // empty.
        if (v.is_object())
            fill(v.get_object());
    } catch (const tk::json::ReadError &) {
        // A stored text that does not read leaves the rights empty.
    }
    notify();
}

void PermissionService::savePermissions(const std::optional<bj::value> &value, bool admin)
{
    isAdmin = admin;
    permissions.clear();
    // Only an object is stored, so the next start reads back the same text that fill reads now.
    if (value && value->is_object()) {
        if (m_store)
            m_store->setString(SettingsKeys::userGranularPermissions, QString::fromStdString(tk::json::serialize(*value)));
        fill(value->get_object());
    } else if (m_store) {
        // Rights the server did not send must not come back from an earlier user at next start.
        m_store->remove(SettingsKeys::userGranularPermissions);
    }
    notify();
}

bool PermissionService::can(const QString &module, const QString &action) const
{
    // An admin may do anything, even in a module the map does not list.
    if (isAdmin)
        return true;
    const auto it = permissions.constFind(module);
    if (it == permissions.constEnd())
        return false;
    // Action words are matched without regard to case: "Edit" becomes "edit" and reads the update
    // flag.
    const QString a = action.toLower();
    if (a == QLatin1String("read") || a == QLatin1String("view"))
        return it->read;
    if (a == QLatin1String("create") || a == QLatin1String("add"))
        return it->create;
    if (a == QLatin1String("update") || a == QLatin1String("edit"))
        return it->update;
    if (a == QLatin1String("delete"))
        return it->delete_;
    return false;
}

bool PermissionService::allows(const QString &module, const QString &action)
{
    // A service that is registered but not found also allows the action.
    if (!tk::registry().isRegistered<PermissionService>())
        return true;
    const PermissionService *permissions = tk::registry().find<PermissionService>();
    return !permissions || permissions->can(module, action);
}
