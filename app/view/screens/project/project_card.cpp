/*
 * Turns a Project into the RecordCard description that RecordCardWidget draws, and makes a card
 * widget whose opened signal leads to openDetails, which pushes the details route for the
 * project's id.
 */
#include "view/screens/project/project_card.h"

#include "core/route/route_helper.h"
#include "core/utils/color_resources.h"
#include "tk/navigator.h"
#include "tk/translations.h"

ProjectCard::ProjectCard(const Project &project, QWidget *parent) : RecordCardWidget(parent)
{
    setObjectName(QStringLiteral("projectCard"));
    setCard(contentOf(project));
    connect(this, &RecordCardWidget::opened, this, &ProjectCard::openDetails);
}

RecordCard ProjectCard::contentOf(const Project &project, const QString &)
{
    RecordCard card;
    card.id = project.id.value_or(QString());
    // The status colour from the status id is used for the card's edge and also for the status
    // label's text and outline.
    card.edge = ColorResources::projectStatusColor(project.statusId.value_or(QString()));
    card.radius = 8;
    const QColor secondary = RecordCard::secondaryText();
    // The status title is translated; a project with no status title shows an empty label.
    CardText status(project.statusTitle ? tk::tr(*project.statusTitle) : QString(), 11, QFont::Light, card.edge);
    status.outlined = true;
    // The description as sent (no markup is taken out), on one line in a box half as wide as
    // the window.
    CardText description(project.description.value_or(QString()), 11, QFont::Normal, secondary);
    description.windowShare = 0.5;
    CardText company(project.companyName.value_or(QString()), 11, QFont::Normal, secondary,
                     QStringLiteral("account_circle"));
    company.iconColor = secondary;
    CardText deadline(project.deadline.value_or(QString()), 11, QFont::Normal, secondary,
                      QStringLiteral("calendar_today"));
    deadline.iconColor = secondary;
    // The rows from top to bottom: the title of 14 with the status label, a gap of 5, the
    // description, a divider of 10, then the company and the deadline side by side.
    card.rows = {CardRow::texts({project.title.value_or(QString()), 14, QFont::Medium}, status), CardRow::gap(5),
                 CardRow::texts(description), CardRow::divider(10), CardRow::texts(company, deadline)};
    return card;
}

void ProjectCard::openDetails(const QString &id)
{
    // A project with no id gives an empty string from contentOf, so tapping it navigates nowhere.
    if (!id.isEmpty())
        tk::nav().push(RouteHelper::projectDetailsScreen, id);
}
