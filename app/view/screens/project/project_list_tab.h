#pragma once
// What the project's Tasks and Invoices tabs share: the one registered ProjectController and
// its load of this project's list after the first frame, the loader while the controller
// loads, the list in a pull-to-refresh area whose pull loads again without the loader, and the
// no-data view. A tab says only how its list is filled from what the controller holds.
//
// The page raises the shared loading flag without a notify: the screen keeps its tabs while
// the page shows the loader. Made anew, and so loaded anew, every time its tab is shown.

#include "tk/record.h"

#include <QList>
#include <QMargins>
#include <QPointer>
#include <QWidget>
#include <functional>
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
    // `list` goes into the pull-to-refresh area.
    ProjectListTab(QString projectId, Load load, QAbstractScrollArea *list, QWidget *parent);

    // Fills the list from the controller once it has loaded; false shows the no-data view.
    using Fill = std::function<bool(const ProjectController &controller)>;

    // Starts the tab: `margins` around the pull-to-refresh area, the shared flag raised, the
    // load after the first frame. Called once, at the end of the tab's constructor.
    void start(Fill fill, const QMargins &margins = QMargins());

private:
    void refresh();
    QCoro::Task<> reload();

    QPointer<ProjectController> m_controller;
    Load m_load;
    Fill m_fill;
    QAbstractScrollArea *m_scroll;
    QStackedLayout *m_stack;
    CustomLoader *m_loader;
    QWidget *m_page = nullptr;
    NoDataWidget *m_empty = nullptr;
};

// Where a list of records keeps its rows: two lists that share them are the same list.
template <class Record>
const void *rowsOf(const QList<Record> &records)
{
    return records.constData();
}
template <class Record>
const void *rowsOf(const tk::json::RecordList<Record> &records)
{
    return records.identity();
}

// A tab whose `List` shows the records of a `Records` list.
template <class Records, class List>
class ProjectRecordsTab : public ProjectListTab {
public:
    List *list() const { return m_list; }

protected:
    ProjectRecordsTab(QString projectId, Load load, List *list, QWidget *parent)
        : ProjectListTab(std::move(projectId), load, list, parent), m_list(list)
    {
    }

    // Holds `records` as the ones shown when they are another list than those shown, and says
    // so: the list is made again only then, so a notify that brought nothing new keeps it as it
    // is. Holding them also keeps their data (and so its address) while they show.
    bool hold(const Records &records)
    {
        if (rowsOf(records) == rowsOf(m_shown))
            return false;
        m_shown = records;
        return true;
    }
    const Records &shown() const { return m_shown; }

    List *const m_list;

private:
    Records m_shown;
};
