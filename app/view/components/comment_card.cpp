#include "view/components/comment_attachment.h"

#include "core/utils/url_container.h"
#include "tk/widgets/network_image.h"
#include "tk/widgets/picture.h"

namespace {

constexpr int kPictureHeight = 200;
constexpr int kLoadingHeight = 30;
const QString kNoData = QStringLiteral("assets/images/no_data.png");
const QColor kGrey(0x9E, 0x9E, 0x9E);

// The no-data picture `height` high, in its own shape.
QSize noDataSize(int height)
{
    const QSize natural = tk::assetSize(kNoData);
    const int width = natural.isEmpty() ? height : std::max(1, natural.width() * height / natural.height());
    return {width, height};
}

} // namespace

CommentAttachment::CommentAttachment(const QString &fileName, Failure failure, QWidget *parent)
    : QWidget(parent), m_failure(failure)
{
    setAccessibleName(fileName);
    m_placeholder = new tk::Picture(kNoData, noDataSize(kLoadingHeight), tk::BoxFit::Contain, kGrey, this);
    m_image = new tk::NetworkImage(QSize(1, kPictureHeight), this);
    m_image->setFit(tk::BoxFit::Contain);
    m_image->hide();
    connect(m_image, &tk::NetworkImage::loaded, this, &CommentAttachment::place);
    connect(m_image, &tk::NetworkImage::failed, this, &CommentAttachment::place);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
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
    return failed && m_failure == Failure::FullPlaceholder ? kPictureHeight : kLoadingHeight;
}

QSize CommentAttachment::sizeHint() const
{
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
        const QSize source = m_image->image().size();
        const int natural = source.height() > 0 ? source.width() * kPictureHeight / source.height() : width();
        const int w = std::max(1, std::min(width(), natural));
        m_image->setImageSize(QSize(w, kPictureHeight));
        m_image->move(rtl ? width() - w : 0, 0);
    } else {
        const int height = placeholderHeight();
        if (m_placeholder->sizeHint().height() != height)
            m_placeholder->setPictureSize(noDataSize(height));
        setFixedHeight(height);
        m_placeholder->move(rtl ? width() - m_placeholder->width() : 0, 0);
    }
    m_placeholder->setVisible(!picture);
    m_image->setVisible(picture);
    updateGeometry();
}
