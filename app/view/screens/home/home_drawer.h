#pragma once
// The legacy overview's drawer: the user's avatar and name with "View Profile", one entry per
// enabled module and the settings entry, and the logout in red at the foot.

#include "data/model/dashboard/dashboard_model.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class CircleImageWidget;
class DashboardController;
class QPushButton;
class QVBoxLayout;
namespace hub {
class Drawer;
}
namespace tk {
class ElidedLabel;
}

class HomeDrawer : public QWidget {
    Q_OBJECT
public:
    // Builds itself into `drawer`'s panel.
    HomeDrawer(hub::Drawer *drawer, DashboardController *controller);

    // The record whose client fills the header.
    const DashboardModel *dashboardModel() const;

    // The titles of the module entries shown, top to bottom (the logout not included).
    QStringList entryTitles() const;
    void refresh();

private:
    void rebuildEntries();
    void openRoute(const QString &route);
    void confirmLogout();

    hub::Drawer *m_drawer;
    QPointer<DashboardController> m_controller;
    CircleImageWidget *m_avatar;
    tk::ElidedLabel *m_name;
    QPushButton *m_viewProfile;
    QVBoxLayout *m_entries;
    QStringList m_entriesKey;
    QWidget *m_logout;
};
