/*
 * Builds comment cards and their attached pictures. Each CommentAttachment holds a no-data
 * placeholder and a hidden network image. place runs on construction, on resize, and when a load
 * succeeds or fails; it shows one of the two views, sets the widget's fixed height and aligns the
 * view to the leading edge. CommentCard stacks the plain text, one attachment per file made by the
 * Look's factory, a divider and an author and date footer, then hands that body to CustomCard.
 */
#include "view/components/comment_card.h"

#include "core/theme/app_theme.h"
#include "core/utils/url_container.h"
#include "tk/widgets/network_image.h"
#include "tk/widgets/picture.h"
#include "view/components/custom_divider.h"
#include "view/components/look.h"
#include "view/components/record_details.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr int kPictureHeight = 200;
constexpr int kLoadingHeight = 30;
const QString kNoData = QStringLiteral("assets/images/no_data.png");
const QColor kGrey(0x9E, 0x9E, 0x9E);

// The no-data picture `height` high, in its own shape.
QSize noDataSize(int height)
{
    const QSize natural = tk::assetSize(kNoData);
    // The width keeps the asset's shape: a 400 by 300 asset at height 30 gives 40. The result is
    // at least 1, and an asset with no size gives a square.
    const int width = natural.isEmpty() ? height : std::max(1, natural.width() * height / natural.height());
    return {width, height};
}

// A picture is never wider than the window it stands in.
int widestScreen()
{
    int widest = 0;
    for (const QScreen *screen : QGuiApplication::screens())
        widest = std::max(widest, screen->availableGeometry().width());
    // With no screens, or none with a width, 1920 is used.
    return widest > 0 ? widest : 1920;
}

} // namespace

CommentAttachment::CommentAttachment(const QString &fileName, Failure failure, QWidget *parent)
    : QWidget(parent), m_failure(failure)
{
    setAccessibleName(fileName);
    m_placeholder = new tk::Picture(kNoData, noDataSize(kLoadingHeight), tk::BoxFit::Contain, kGrey, this);
    // The image starts 1 wide; place gives it its real width once the source size is known.
    m_image = new tk::NetworkImage(QSize(1, kPictureHeight), this);
    m_image->setFit(tk::BoxFit::Contain);
    // A picture is never shown beyond the widest screen by 200.
    m_image->setShownBound(QSize(widestScreen(), kPictureHeight));
    m_image->hide();
    connect(m_image, &tk::NetworkImage::loaded, this, &CommentAttachment::place);
    connect(m_image, &tk::NetworkImage::failed, this, &CommentAttachment::place);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The URL is set before place, so the first placement already sees the image's loading state.
    m_image->setUrl(urlOf(fileName));
    place();
}

QString CommentAttachment::urlOf(const QString &fileName)
{
    return UrlContainer::attachmentUrl() + UrlContainer::pathSegment(fileName);
}

bool CommentAttachment::showsPicture() const
{
    return m_image->state() == tk::NetworkImage::State::Loaded;
}

int CommentAttachment::placeholderHeight() const
{
    const bool failed = m_image->state() == tk::NetworkImage::State::Failed;
    // Only a failed load under FullPlaceholder gives 200; loading, and failure under
    // SmallPlaceholder, give 30.
    return failed && m_failure == Failure::FullPlaceholder ? kPictureHeight : kLoadingHeight;
}

QSize CommentAttachment::sizeHint() const
{
    // While a picture is shown, the hint is 200 high and takes its width from the placeholder's
    // current width.
    return showsPicture() ? QSize(m_placeholder->width(), kPictureHeight) : m_placeholder->sizeHint();
}

void CommentAttachment::resizeEvent(QResizeEvent *)
{
    place();
}

void CommentAttachment::place()
{
    const bool picture = showsPicture();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    if (picture) {
        setFixedHeight(kPictureHeight);
        const QSize source = m_image->sourceSize();
        // The width follows the source's shape at height 200: 800 by 400 gives 400. A widget 300
        // wide cuts that to 300; a source with no height uses the widget's width.
        const int natural = source.height() > 0 ? source.width() * kPictureHeight / source.height() : width();
        const int w = std::max(1, std::min(width(), natural));
        m_image->setImageSize(QSize(w, kPictureHeight));
        // In a right-to-left layout the picture is aligned to the right edge: a width of 500 and w
        // of 300 put it at x 200.
        m_image->move(rtl ? width() - w : 0, 0);
    } else {
        const int height = placeholderHeight();
        // The placeholder is resized only when the required height differs, which avoids needless
        // size changes on every resize.
        if (m_placeholder->sizeHint().height() != height)
            m_placeholder->setPictureSize(noDataSize(height));
        setFixedHeight(height);
        m_placeholder->move(rtl ? width() - m_placeholder->width() : 0, 0);
    }
    m_placeholder->setVisible(!picture);
    m_image->setVisible(picture);
    // The layout reads sizeHint again, because the hint changes when the state moves between
    // placeholder and picture.
    updateGeometry();
}

// CustomCard starts with no child; setChild hands it the body once the body is complete.
CommentCard::CommentCard(const Content &content, const Look &look, QWidget *parent) : CustomCard(nullptr, parent)
{
    setObjectName(look.name);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *text = new QLabel(content.description);
    text->setObjectName(look.name + QStringLiteral("Text"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(text);

    for (const QString &file : content.files) {
        // The Look's factory decides how a failed file is shown; each attachment is also kept in
        // m_pictures for pictures().
        CommentAttachment *picture = look.attachment(file);
        column->addSpacing(6);
        column->addWidget(picture);
        m_pictures << picture;
    }
    column->addWidget(new CustomDivider(10));

    auto *author = new IconText(look.authorIcon, look.footerText, content.author);
    author->setObjectName(look.name + QStringLiteral("Author"));
    auto *date = new IconText(QStringLiteral("calendar_today"), look.footerText, content.date);
    date->setObjectName(look.name + QStringLiteral("Date"));
    column->addLayout(details::spreadRow(author, date));
    setChild(body);

    // The text's colour is applied again through the theme hook, so it tracks the current
    // bodyText.
    AppTheme::follow(this, [text] { look::setTextStyle(text, AppTheme::current().bodyText, 13); });
}
