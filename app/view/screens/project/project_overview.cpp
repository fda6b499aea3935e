/*
 * Lays out the project overview once in the constructor and fills its labels from one
 * ProjectDetails in setProject. Captions follow the language through AppTheme::follow. The values
 * are plain text set only by setProject, so they keep the language and currency of its last call.
 * One card holds the facts as caption-over-value pairs at its left and right ends, split by a
 * divider. A second card holds the captioned description.
 */
#include "view/screens/project/project_overview.h"

#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "tk/translations.h"
#include "view/components/custom_card.h"
#include "view/components/custom_divider.h"
#include "view/components/look.h"
#include "view/components/record_card.h"
#include "view/screens/task/task_look.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Makes a plain-text label styled with the given size, weight and colour; its object name stays
// empty unless one is given.
QLabel *text(QWidget *parent, int size, QFont::Weight weight, const QColor &color, const QString &name = {})
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    look::setTextStyle(label, color, size, weight);
    return label;
}

// A caption that follows the language.
void followCaption(QLabel *label, const QString &key)
{
    // Each time follow runs the callback, the caption is translated again from its key, so it
    // changes with the language.
    AppTheme::follow(label, [label, key] { label->setText(tk::tr(key)); });
}

// A caption and its value at one end of a card's row pair.
void addPair(QGridLayout *grid, int row, int column, const QString &caption, QLabel *value)
{
    auto *head = new QLabel;
    followCaption(head, caption);
    head->setTextFormat(Qt::PlainText);
    look::setTextStyle(head, TaskLook::secondaryText, 11, QFont::Light);
    // Column 0 is the left end and any other column the right. The value goes in the row under its
    // caption, so a pair takes rows row and row + 1.
    const Qt::Alignment align = column == 0 ? Qt::AlignLeft : Qt::AlignRight;
    grid->addWidget(head, row, column, align);
    value->setAlignment(align | Qt::AlignVCenter);
    grid->addWidget(value, row + 1, column, align);
}

} // namespace

ProjectOverview::ProjectOverview(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("projectOverview"));
    const QColor body = AppTheme::current().bodyText;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(15, 15, 15, 15);
    column->setSpacing(12);

    auto *head = new QHBoxLayout;
    m_title = text(this, 14, QFont::Medium, body, QStringLiteral("overviewTitle"));
    m_title->setWordWrap(true);
    // Stretch 1 gives the wrapping title the spare width, while the status keeps its own size at
    // the top of the row.
    head->addWidget(m_title, 1);
    m_status = text(this, 13, QFont::Medium, ColorResources::statusBlue, QStringLiteral("overviewStatus"));
    head->addWidget(m_status, 0, Qt::AlignTop);
    column->addLayout(head);

    auto *facts = new QWidget;
    auto *grid = new QGridLayout(facts);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(4);
    m_company = text(facts, 13, QFont::Medium, body, QStringLiteral("overviewCompany"));
    m_price = text(facts, 13, QFont::Medium, body, QStringLiteral("overviewPrice"));
    m_start = text(facts, 13, QFont::Medium, body, QStringLiteral("overviewStartDate"));
    m_deadline = text(facts, 13, QFont::Medium, body, QStringLiteral("overviewDeadline"));
    addPair(grid, 0, 0, tk::trKey("Company Name"), m_company);
    addPair(grid, 0, 1, tk::trKey("Price"), m_price);
    // The first pairs take rows 0 and 1 and the second pairs rows 3 and 4; the divider spans both
    // columns of row 2 between them.
    grid->addWidget(new CustomDivider(10), 2, 0, 1, 2);
    addPair(grid, 3, 0, tk::trKey("Start Date"), m_start);
    addPair(grid, 3, 1, tk::trKey("Deadline"), m_deadline);
    column->addWidget(new CustomCard(facts));

    auto *about = new QWidget;
    auto *aboutColumn = new QVBoxLayout(about);
    aboutColumn->setContentsMargins(0, 0, 0, 0);
    aboutColumn->setSpacing(0);
    auto *caption = new QLabel;
    followCaption(caption, tk::trKey("Description"));
    caption->setTextFormat(Qt::PlainText);
    look::setTextStyle(caption, body, 13, QFont::Medium);
    aboutColumn->addWidget(caption);
    aboutColumn->addWidget(new CustomDivider(8));
    m_description = text(about, 11, QFont::Light, body, QStringLiteral("overviewDescription"));
    m_description->setWordWrap(true);
    aboutColumn->addWidget(m_description);
    column->addWidget(new CustomCard(about));
    // The stretch keeps both cards at the top when the tab is taller than they are.
    column->addStretch(1);
}

QString ProjectOverview::statusText(const std::optional<QString> &status)
{
    return StatusLabel::of(status, StatusLabel::Underscores::Kept);
}

QString ProjectOverview::priceText(const std::optional<QString> &price, const QString &currency)
{
    // Example: currency "$" and price "1200" give "$1200", and no price gives "$-". With the empty
    // currency used when none is stored, only the price or "-" shows.
    return currency + price.value_or(QStringLiteral("-"));
}

void ProjectOverview::setProject(const ProjectDetails &project, const QString &currency)
{
    // A missing text field shows as empty. The description below is the exception and shows "-".
    m_title->setText(project.title.value_or(QString()));
    m_status->setText(statusText(project.status));
    // The colour follows the status itself, not its id.
    look::setTextColor(m_status, ColorResources::projectStatusColor(project.status.value_or(QString())));
    m_company->setText(project.companyName.value_or(QString()));
    m_price->setText(priceText(project.price, currency));
    m_start->setText(project.startDate.value_or(QString()));
    m_deadline->setText(project.deadline.value_or(QString()));
    m_description->setText(project.description.value_or(QStringLiteral("-")));
}
