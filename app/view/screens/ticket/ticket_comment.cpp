#include "view/screens/ticket/ticket_comment.h"

#include "core/helper/date_converter.h"
#include "core/theme/app_theme.h"
#include "view/components/custom_divider.h"
#include "view/components/look.h"
#include "view/components/record_details.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

const QColor kFooterText(0x92, 0xA5, 0xC6);

} // namespace

TicketAttachment::TicketAttachment(const QString &fileName, QWidget *parent)
    : CommentAttachment(fileName, Failure::SmallPlaceholder, parent)
{
    setObjectName(QStringLiteral("ticketAttachment"));
}

TicketComment::TicketComment(TicketDetailsComment c, QWidget *parent) : CustomCard(nullptr, parent), comment(std::move(c))
{
    setObjectName(QStringLiteral("ticketComment"));
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *text = new QLabel(comment.description.value_or(QString()));
    text->setObjectName(QStringLiteral("ticketCommentText"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(text);

    if (comment.files && !comment.files->isEmpty()) {
        for (const TicketFile &file : *comment.files) {
            auto *attachment = new TicketAttachment(file.fileName.value_or(QString()));
            column->addSpacing(6);
            column->addWidget(attachment);
            m_attachments << attachment;
        }
    }
    column->addWidget(new CustomDivider(10));

    auto *author = new IconText(QStringLiteral("person"), kFooterText, comment.createdByUser.value_or(QString()));
    author->setObjectName(QStringLiteral("ticketCommentAuthor"));
    auto *date = new IconText(QStringLiteral("calendar_today"), kFooterText,
                              DateConverter::formatValidityDate(comment.createdAt.value_or(QString())));
    date->setObjectName(QStringLiteral("ticketCommentDate"));
    column->addLayout(details::spreadRow(author, date));
    setChild(content);

    AppTheme::follow(this, [text] { look::setTextStyle(text, AppTheme::current().bodyText, 13); });
}
