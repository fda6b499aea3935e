#pragma once
// The signed-in user's per-module rights: restored from the store when the service is built,
// replaced at every sign-in. The server enforces them; the client only offers or hides actions.

#include "tk/controller.h"

#include <QHash>
#include <QString>
#include <boost/json/value.hpp>
#include <optional>

namespace tk {
class SettingsStore;
}

struct ModulePermission {
    bool read = false;
    bool create = false;
    bool update = false;
    bool delete_ = false; // "delete"

    // Each flag is true only for the JSON boolean true.
    static ModulePermission fromJson(const boost::json::object &json);
};

class PermissionService : public tk::Controller {
    Q_OBJECT
public:
    explicit PermissionService(tk::SettingsStore *store, QObject *parent = nullptr);

    QHash<QString, ModulePermission> permissions;
    bool isAdmin = false;

    void loadStoredPermissions();
    // `permissions` is the value of the sign-in reply, as it came (absent: nothing).
    void savePermissions(const std::optional<boost::json::value> &permissions, bool isAdmin);
    bool can(const QString &module, const QString &action) const;
    bool canCreate(const QString &module) const { return can(module, QStringLiteral("create")); }
    bool canUpdate() const { return can(QStringLiteral("tasks"), QStringLiteral("update")); }

    // Whether an operations screen offers an action that needs a right: the registered
    // service's `can`, and allowed when no service is registered at all.
    static bool allows(const QString &module, const QString &action);

private:
    void fill(const boost::json::object &object);

    tk::SettingsStore *m_store;
};
