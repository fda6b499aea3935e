#include "view/screens/ticket/ticket_comment.h"

#include "core/helper/date_converter.h"
#include "core/utils/color_resources.h"
#include "core/utils/url_container.h"
#include "core/theme/app_theme.h"
#include "tk/widgets/icons.h"
#include "tk/widgets/network_image.h"
#include "tk/widgets/picture.h"
#include "view/components/custom_divider.h"
#include "view/components/look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kPictureHeight = 200;
constexpr int kPlaceholderHeight = 30;
const QString kNoData = QStringLiteral("assets/images/no_data.png");
const QColor kGrey(0x9E, 0x9E, 0x9E);
const QColor kFooterText(0x92, 0xA5, 0xC6);

// A gold icon and a small text 4 apart, the text also the pair's accessible name.
QWidget *iconText(const QString &icon, const QString &text, const QString &name)
{
    auto *pair = new QWidget;
    pair->setObjectName(name);
    pair->setAccessibleName(text);
    auto *row = new QHBoxLayout(pair);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(new tk::IconLabel(icon, ColorResources::gold, 14));
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    look::setTextStyle(label, kFooterText, 11);
    row->addWidget(label);
    return pair;
}

} // namespace

TicketAttachment::TicketAttachment(const QString &fileName, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ticketAttachment"));
    setAccessibleName(fileName);
    const QSize noData = tk::assetSize(kNoData);
    const int placeholderWidth =
        noData.isEmpty() ? kPlaceholderHeight : std::max(1, noData.width() * kPlaceholderHeight / noData.height());
    m_placeholder = new tk::Picture(kNoData, QSize(placeholderWidth, kPlaceholderHeight), tk::BoxFit::Contain, kGrey, this);
    m_image = new tk::NetworkImage(QSize(1, kPictureHeight), this);
    m_image->setFit(tk::BoxFit::Contain);
    m_image->hide();
    connect(m_image, &tk::NetworkImage::loaded, this, &TicketAttachment::place);
    connect(m_image, &tk::NetworkImage::failed, this, &TicketAttachment::place);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_image->setUrl(urlOf(fileName));
    place();
}

QString TicketAttachment::urlOf(const QString &fileName)
{
    return UrlContainer::attachmentUrl() + UrlContainer::pathSegment(fileName);
}

bool TicketAttachment::showsPicture() const
{
    return m_image->state() == tk::NetworkImage::State::Loaded;
}

QSize TicketAttachment::sizeHint() const
{
    return {m_placeholder->width(), showsPicture() ? kPictureHeight : kPlaceholderHeight};
}

void TicketAttachment::resizeEvent(QResizeEvent *)
{
    place();
}

void TicketAttachment::place()
{
    const bool picture = showsPicture();
    setFixedHeight(picture ? kPictureHeight : kPlaceholderHeight);
    m_placeholder->setVisible(!picture);
    m_image->setVisible(picture);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    if (picture) {
        const QSize source = m_image->image().size();
        const int natural = source.height() > 0 ? source.width() * kPictureHeight / source.height() : width();
        const int w = std::max(1, std::min(width(), natural));
        m_image->setImageSize(QSize(w, kPictureHeight));
        m_image->move(rtl ? width() - w : 0, 0);
    } else {
        m_placeholder->move(rtl ? width() - m_placeholder->width() : 0, 0);
    }
    updateGeometry();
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

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(0, 0, 0, 0);
    footer->addStretch(1);
    footer->addWidget(iconText(QStringLiteral("person"), comment.createdByUser.value_or(QString()),
                               QStringLiteral("ticketCommentAuthor")));
    footer->addStretch(1);
    footer->addSpacing(15);
    footer->addStretch(1);
    footer->addWidget(iconText(QStringLiteral("calendar_today"),
                               DateConverter::formatValidityDate(comment.createdAt.value_or(QString())),
                               QStringLiteral("ticketCommentDate")));
    footer->addStretch(1);
    column->addLayout(footer);
    setChild(content);

    AppTheme::follow(this, [text] { look::setTextStyle(text, AppTheme::current().bodyText, 13); });
}
