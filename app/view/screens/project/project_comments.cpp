/*
 * Builds the Comments tab as a two-page stack: the no-data widget at index 0 and a scrolling
 * column of comment cards at index 1. setComments picks the page and rebuilds the cards only when
 * the list's shared data changes. Every ProjectComment uses one shared look, whose factory makes a
 * ProjectAttachment for each attached file.
 */
#include "view/screens/project/project_comments.h"

#include "view/components/no_data_widget.h"
#include "view/screens/task/task_look.h"

#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

const CommentCard::Look &projectLook()
{
    // The function-local static is built once and then shared by every card; the lambda is how a
    // card makes its attachment widgets.
    static const CommentCard::Look look{QStringLiteral("projectComment"), QStringLiteral("account_circle"),
                                        TaskLook::secondaryText,
                                        [](const QString &fileName) { return new ProjectAttachment(fileName); }};
    return look;
}

} // namespace

// --- ProjectAttachment -------------------------------------------------------------------------

ProjectAttachment::ProjectAttachment(const QString &fileName, QWidget *parent)
    : CommentAttachment(fileName, Failure::FullPlaceholder, parent)
{
    setObjectName(QStringLiteral("projectAttachment"));
}

// --- ProjectComment ----------------------------------------------------------------------------

ProjectComment::ProjectComment(const ProjectDetailsComment &comment, QWidget *parent)
    : CommentCard(contentOf(comment), projectLook(), parent)
{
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
    // The trailing stretch keeps the cards at the top; the cards are inserted before it.
    column->addStretch(1);
    scroll->setWidget(m_list);
    stack->addWidget(scroll);
}

int ProjectComments::cardCount() const
{
    // Only direct children of the list widget are counted, which are the cards inserted by
    // setComments.
    return int(m_list->findChildren<ProjectComment *>(Qt::FindDirectChildrenOnly).size());
}

void ProjectComments::setComments(const std::optional<QList<ProjectDetailsComment>> &comments)
{
    auto *stack = static_cast<QStackedLayout *>(layout());
    const bool any = comments && !comments->isEmpty();
    // The page is switched before the early return, so the stack always matches the given list,
    // even when the cards are kept.
    stack->setCurrentIndex(any ? 1 : 0);
    // Data sameness is judged by the shared storage address: a list copied from m_shown shares its
    // data, and its cards stay. An equal list in separate storage rebuilds the cards. A missing
    // list and an empty list count the same.
    if (m_hasList == any && (!any || comments->constData() == m_shown.constData()))
        return;
    m_shown = any ? *comments : QList<ProjectDetailsComment>();
    m_hasList = any;
    auto *column = static_cast<QVBoxLayout *>(m_list->layout());
    // The old cards are deleted at once, before any new ones are added, so cardCount never sees
    // both.
    for (ProjectComment *card : m_list->findChildren<ProjectComment *>(Qt::FindDirectChildrenOnly))
        delete card;
    if (!any)
        return;
    // Inserting at a growing index keeps the reply's order and places every card above the
    // stretch.
    int at = 0;
    for (const ProjectDetailsComment &comment : *comments)
        column->insertWidget(at++, new ProjectComment(comment, m_list));
}
