#pragma once
// The legacy overview of the CRM modules ("/legacy_overview_screen"): a welcome header with the
// user's avatar, up to four counter cards, the user's projects and the drawer. Everything comes
// from DashboardController; the screen keeps nothing of its own.

#include "data/model/project/projects_model.h"
#include "view/components/will_pop_widget.h"

#include <QPointer>
#include <QStringList>
#include <qcoro/qcorotask.h>

class CircleImageWidget;
class QAbstractButton;
class DashboardController;
class HomeDrawer;
class OverviewCard;
class QLabel;
class QStackedLayout;
class QVBoxLayout;
namespace hub {
class Drawer;
}
namespace tk {
class IconButton;
class RefreshArea;
} // namespace tk

class HomeScreen : public WillPopWidget {
    Q_OBJECT
public:
    explicit HomeScreen(QWidget *parent = nullptr);

    DashboardController *controller() const;
    hub::Drawer *drawer() const { return m_drawer; }
    HomeDrawer *homeDrawer() const { return m_homeDrawer; }
    tk::RefreshArea *refreshArea() const { return m_refreshArea; }

    // The counter cards on screen, row by row ("Projects", "Total Invoiced" ...).
    QList<QStringList> cardRows() const;
    // An open drawer closes; otherwise the exit confirmation asks.
    bool onBackRequested() override;

    // The welcome line and the job-and-company line of the header.
    QString welcomeText() const;
    QString subtitleText() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void refreshProjects();
    QCoro::Task<> reload();

    QPointer<DashboardController> m_controller;
    QStackedLayout *m_stack;
    tk::RefreshArea *m_refreshArea;
    tk::IconButton *m_menuButton;
    CircleImageWidget *m_avatar;
    QLabel *m_welcome;
    QLabel *m_subtitle;
    QWidget *m_rows[2];
    OverviewCard *m_projects;
    OverviewCard *m_invoiced;
    OverviewCard *m_payments;
    OverviewCard *m_due;
    QWidget *m_projectSection;
    QLabel *m_projectHeading;
    QAbstractButton *m_viewAll;
    QVBoxLayout *m_projectList;
    QStringList m_projectsKey;
    tk::json::RecordList<Project> m_shownProjects; // the rows m_projectsKey was made of
    hub::Drawer *m_drawer;
    HomeDrawer *m_homeDrawer;
};
