#pragma once
// What the project's Tasks and Invoices tabs share: the one registered ProjectController and
// its load of this project's list after the first frame, the loader while the controller
// loads, the list in a pull-to-refresh area whose pull loads again without the loader, and the
// no-data view. A tab says only how its list is filled from what the controller holds.
//
// The page raises the shared loading flag without a notify: the screen keeps its tabs while
// the page shows the loader. Made anew, and so loaded anew, every time its tab is shown.

#include <QList>
#include <QMargins>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class CustomLoader;
class NoDataWidget;
class ProjectController;
class QAbstractScrollArea;
class QStackedLayout;

class ProjectListTab : public QWidget {
    Q_OBJECT
public:
    QString projectId;

protected:
    using Load = QCoro::Task<> (ProjectController::*)(QString projectId);
    ProjectListTab(QString projectId, Load load, QWidget *parent);

    // Puts `list` into the pull-to-refresh area with `margins` around it and starts the tab.
    // Called once, at the end of the tab's constructor, when `fill` can run.
    void start(QAbstractScrollArea *list, const QMargins &margins = QMargins());

    // Fills the list from the controller once it has loaded; false shows the no-data view.
    virtual bool fill(const ProjectController &controller) = 0;

    // Holds `records` as the ones shown when they are another list than `shown`, and says so:
    // the list is made again only then, so a notify that brought nothing new keeps it as it is.
    // Holding them also keeps their data (and so its address) while they show.
    template <class Record>
    static bool hold(QList<Record> &shown, const QList<Record> &records)
    {
        if (records.constData() == shown.constData())
            return false;
        shown = records;
        return true;
    }

private:
    void refresh();
    QCoro::Task<> reload();

    QPointer<ProjectController> m_controller;
    Load m_load;
    QStackedLayout *m_stack;
    CustomLoader *m_loader;
    QWidget *m_page = nullptr;
    NoDataWidget *m_empty = nullptr;
};
