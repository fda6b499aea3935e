#pragma once
// The Tasks tab of a project: its tasks as task cards, 5 apart, in the reply's order. Each card
// opens the task inspector in a sheet and hands it no callback, so a status changed there
// shows here only after the next load. No task, or a reply whose "success" is not true: the
// no-data view.

#include "data/model/task/tasks_model.h"
#include "view/screens/project/project_list_tab.h"
#include "view/screens/task/task_list.h"

class ProjectTasks : public ProjectRecordsTab<QList<Task>, TaskList> {
    Q_OBJECT
public:
    explicit ProjectTasks(QString projectId, QWidget *parent = nullptr);
};
