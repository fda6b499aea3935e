/*
 * Builds the project list screen from a CrmListSetup whose callbacks all read the
 * ProjectController returned by crm::registerChain.
 */
#include "view/screens/project/projects_screen.h"

#include "core/route/route_helper.h"
#include "data/controller/project/project_controller.h"
#include "view/screens/project/project_card.h"

ProjectsScreen::ProjectsScreen(QWidget *parent)
    : CrmListScreen(setup(crm::registerChain<ProjectRepo, ProjectController>()), parent)
{
}

CrmListSetup ProjectsScreen::setup(ProjectController *c)
{
    return {.objectName = QStringLiteral("projectsScreen"),
            .title = QStringLiteral("Projects"),
            .detailsRoute = RouteHelper::projectDetailsScreen,
            .emptyStatePulls = true,
            .controller = c,
            .load = [c](bool shouldLoad) { return c->initialData(shouldLoad); },
            .rows = [c] { return CardRows::of(c->projectsModel, QString(), &ProjectCard::contentOf); }};
}
