#pragma once
// The Tasks tab of a project: its tasks as task cards, 5 apart, in the reply's order; pulled
// down it loads them again without the loader. Each card opens the task inspector in a sheet
// and hands it no callback, so a status changed there shows here only after the next load.
// Made anew, and so loaded anew, every time its tab is shown.

#include "data/model/task/tasks_model.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class CustomLoader;
class NoDataWidget;
class ProjectController;
class QStackedLayout;
class TaskList;
namespace tk {
class RefreshArea;
}

class ProjectTasks : public QWidget {
    Q_OBJECT
public:
    explicit ProjectTasks(QString projectId, QWidget *parent = nullptr);

    QString projectId;
    TaskList *list() const { return m_list; }

private:
    void refresh();
    QCoro::Task<> reload();

    QPointer<ProjectController> m_controller;
    QStackedLayout *m_stack;
    CustomLoader *m_loader;
    TaskList *m_list;
    tk::RefreshArea *m_refresh;
    NoDataWidget *m_empty;
    // The tasks shown, held so that their data (and so its address) stays while they show.
    QList<Task> m_shown;
};
