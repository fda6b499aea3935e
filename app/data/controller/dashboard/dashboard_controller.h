#pragma once
// What the hub, the drawers and the menus know about the signed-in user's workspace: type and
// role, the administrator and FBR flags, the currency, the dashboard record and the fourteen
// module flags. It also ends the session.

#include "data/model/dashboard/dashboard_model.h"
#include "tk/controller.h"

#include <qcoro/qcorotask.h>

class DashboardRepo;

class DashboardController : public tk::Controller {
    Q_OBJECT
public:
    explicit DashboardController(DashboardRepo *dashboardRepo, QObject *parent = nullptr);

    DashboardRepo *dashboardRepo;
    bool isLoading = true;
    bool isSubmitLoading = false;
    std::optional<QString> currencySymbol;
    QString userType = QStringLiteral("client");
    QString roleTitle = QStringLiteral("Workspace");
    bool isAdmin = false;
    bool isSuperAdmin = false;
    bool fbrEnabled = false;
    DashboardModel dashboardModel;
    bool projectsEnabled = false;
    bool contractsEnabled = false;
    bool proposalsEnabled = false;
    bool estimatesEnabled = false;
    bool invoicesEnabled = false;
    bool paymentsEnabled = false;
    bool ticketsEnabled = false;
    bool ordersEnabled = false;
    bool posEnabled = false;
    bool khataEnabled = false;
    bool attendanceEnabled = false;
    bool expensesEnabled = false;
    bool procurementEnabled = false;
    bool vynEnabled = false;

    bool isClient() const { return userType == QLatin1String("client"); }

    QCoro::Task<> initialData(bool shouldLoad = true);
    QCoro::Task<> loadData();
    void setClientMenu(const QStringList &modules);
    QCoro::Task<> logout();
};
