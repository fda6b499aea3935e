#pragma once
// The project list of "/project_screen": one project card per project of the reply, with
// pull-to-refresh; a card opens the project's details. Everything it shows lives in
// ProjectController, which the details screen and its tabs share.

#include "view/components/crm_screens.h"

class ProjectController;

class ProjectsScreen : public CrmListScreen {
    Q_OBJECT
public:
    explicit ProjectsScreen(QWidget *parent = nullptr);

    static CrmListSetup setup(ProjectController *controller);
};
