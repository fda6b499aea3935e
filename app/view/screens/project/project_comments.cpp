#include "view/screens/project/project_comments.h"

#include "core/helper/date_converter.h"
#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "core/utils/url_container.h"
#include "tk/widgets/icons.h"
#include "tk/widgets/network_image.h"
#include "tk/widgets/picture.h"
#include "view/components/custom_card.h"
#include "view/components/custom_divider.h"
#include "view/components/look.h"
#include "view/components/no_data_widget.h"
#include "view/screens/task/task_look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

constexpr int kPictureHeight = 200;
constexpr int kLoadingHeight = 30;
const QString kNoData = QStringLiteral("assets/images/no_data.png");
const QColor kGrey(0x9E, 0x9E, 0x9E);

QWidget *byline(const QString &icon, const QString &text)
{
    auto *item = new QWidget;
    auto *row = new QHBoxLayout(item);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    row->addWidget(new tk::IconLabel(icon, ColorResources::gold, 15));
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    look::setTextStyle(label, TaskLook::secondaryText, 11);
    row->addWidget(label);
    return item;
}

} // namespace

// --- ProjectAttachment -------------------------------------------------------------------------

ProjectAttachment::ProjectAttachment(const CommentFile &file, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("projectAttachment"));
    setAccessibleName(file.fileName.value_or(QString()));
    m_image = new tk::NetworkImage(QSize(320, kPictureHeight), this);
    m_image->setFit(tk::BoxFit::Contain);
    m_image->hide();
    m_placeholder = new tk::Picture(kNoData, QSize(kLoadingHeight * 4 / 3, kLoadingHeight), tk::BoxFit::Contain, kGrey, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_image);
    layout->addWidget(m_placeholder, 0, Qt::AlignHCenter);
    connect(m_image, &tk::NetworkImage::loaded, this, &ProjectAttachment::settle);
    connect(m_image, &tk::NetworkImage::failed, this, &ProjectAttachment::settle);
    m_image->setUrl(urlOf(file));
    settle();
}

QString ProjectAttachment::urlOf(const CommentFile &file)
{
    // The name comes from the server: it stays one segment of the folder's path.
    return UrlContainer::attachmentUrl() + UrlContainer::pathSegment(file.fileName.value_or(QString()));
}

void ProjectAttachment::settle()
{
    switch (m_image->state()) {
    case tk::NetworkImage::State::Loaded:
        m_placeholder->hide();
        m_image->setFixedHeight(kPictureHeight);
        m_image->show();
        break;
    case tk::NetworkImage::State::Failed:
        m_image->hide();
        m_placeholder->setPictureSize(QSize(kPictureHeight * 4 / 3, kPictureHeight));
        m_placeholder->show();
        break;
    default:
        break;
    }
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
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(byline(QStringLiteral("account_circle"), comment.createdByUser.value_or(QString())));
    row->addSpacing(15);
    row->addStretch(1);
    row->addWidget(byline(QStringLiteral("calendar_today"),
                          DateConverter::formatValidityDate(comment.createdAt.value_or(QString()))));
    row->addStretch(1);
    column->addLayout(row);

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
