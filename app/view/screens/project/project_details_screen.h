#pragma once
// The details of one project in a tab view: Overview, Tasks, Comments and Invoices, the first
// two only for those the last successful details load allowed them (staff always; a client
// when the stored switch is "1"). The screen, its tabs and the project list share the one
// registered ProjectController.
//
// A tab's page is made when its tab is shown and dropped when another is, so the Tasks and
// Invoices pages load their list on every visit. The screen never shows another project's
// details, tasks or invoices under this project: when what the controller holds belongs to
// an earlier project, the screen offers "Retry" and the tabs their no-data view.

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

class CustomLoader;
class ProjectController;
class QAbstractButton;
class QStackedLayout;
namespace tk {
class SwipeTabs;
}

class ProjectDetailsScreen : public QWidget {
    Q_OBJECT
public:
    explicit ProjectDetailsScreen(QString projectId, QWidget *parent = nullptr);

    // The builder of "/project_details_screen": the argument is the project id as text.
    static QWidget *build(const QVariant &argument);
    // Registers the chain ApiClient, ProjectRepo, ProjectController (what is registered stays)
    // and returns the controller in use.
    static ProjectController *registerChain();

    enum class Tab { Overview, Tasks, Comments, Invoices };
    // The tabs, in order, for the rights the controller holds now.
    static QList<Tab> tabsFor(bool canViewOverview, bool canViewTasks);
    static QString labelOf(Tab tab);

    QString projectId;
    ProjectController *controller() const;
    tk::SwipeTabs *tabs() const { return m_tabs; }
    QList<Tab> shownTabs() const { return m_shownTabs; }
    // The page of the current tab.
    QWidget *currentPage() const;
    QAbstractButton *retryButton() const { return m_retry; }

    QCoro::Task<> retry();

private:
    static QCoro::Task<> reloadDetails(QPointer<ProjectController> controller, QString id);
    void refresh();
    // The tab labels and the page shown in the current language (again at every change of it).
    void retranslate();
    void rebuildTabs(const QList<Tab> &tabs);
    void showPage(int index);
    QWidget *makePage(Tab tab);
    void fillPage(QWidget *page, Tab tab);

    QPointer<ProjectController> m_controller;
    QStackedLayout *m_stack;
    CustomLoader *m_loader;
    QWidget *m_retryPage;
    QAbstractButton *m_retry;
    tk::SwipeTabs *m_tabs;
    QList<Tab> m_shownTabs;
    QList<QWidget *> m_hosts;
    int m_pageIndex = -1;
};
