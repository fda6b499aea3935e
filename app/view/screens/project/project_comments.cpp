#include "view/screens/project/project_comments.h"

#include "core/helper/date_converter.h"
#include "core/theme/app_theme.h"
#include "view/components/custom_card.h"
#include "view/components/custom_divider.h"
#include "view/components/look.h"
#include "view/components/no_data_widget.h"
#include "view/components/record_details.h"
#include "view/screens/task/task_look.h"

#include <QLabel>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

// --- ProjectAttachment -------------------------------------------------------------------------

ProjectAttachment::ProjectAttachment(const CommentFile &file, QWidget *parent)
    : CommentAttachment(file.fileName.value_or(QString()), Failure::FullPlaceholder, parent)
{
    setObjectName(QStringLiteral("projectAttachment"));
}

// --- ProjectComment ----------------------------------------------------------------------------

ProjectComment::ProjectComment(const ProjectDetailsComment &comment, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("projectComment"));
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *text = new QLabel(comment.description.value_or(QString()));
    text->setObjectName(QStringLiteral("commentText"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    look::setTextStyle(text, AppTheme::current().bodyText, 13);
    column->addWidget(text);
    if (comment.files)
        for (const CommentFile &file : *comment.files)
            column->addWidget(new ProjectAttachment(file));
    column->addWidget(new CustomDivider(10));
    column->addLayout(details::spreadRow(
        new IconText(QStringLiteral("account_circle"), TaskLook::secondaryText, comment.createdByUser.value_or(QString())),
        new IconText(QStringLiteral("calendar_today"), TaskLook::secondaryText,
                     DateConverter::formatValidityDate(comment.createdAt.value_or(QString())))));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new CustomCard(content));
}

// --- ProjectComments ---------------------------------------------------------------------------

ProjectComments::ProjectComments(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("projectComments"));
    auto *stack = new QStackedLayout(this);
    m_empty = new NoDataWidget;
    stack->addWidget(m_empty);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("projectCommentsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    m_list = new QWidget;
    auto *column = new QVBoxLayout(m_list);
    column->setContentsMargins(15, 15, 15, 15);
    column->setSpacing(10);
    column->addStretch(1);
    scroll->setWidget(m_list);
    stack->addWidget(scroll);
}

int ProjectComments::cardCount() const
{
    return int(m_list->findChildren<ProjectComment *>(Qt::FindDirectChildrenOnly).size());
}

void ProjectComments::setComments(const std::optional<QList<ProjectDetailsComment>> &comments)
{
    auto *stack = static_cast<QStackedLayout *>(layout());
    const bool any = comments && !comments->isEmpty();
    stack->setCurrentIndex(any ? 1 : 0);
    if (m_hasList == any && (!any || comments->constData() == m_shown.constData()))
        return;
    m_shown = any ? *comments : QList<ProjectDetailsComment>();
    m_hasList = any;
    auto *column = static_cast<QVBoxLayout *>(m_list->layout());
    for (ProjectComment *card : m_list->findChildren<ProjectComment *>(Qt::FindDirectChildrenOnly))
        delete card;
    if (!any)
        return;
    int at = 0;
    for (const ProjectDetailsComment &comment : *comments)
        column->insertWidget(at++, new ProjectComment(comment, m_list));
}
