/*
 * Builds the shared confirmation panel. A scroll area fills the frame and holds a column with the
 * optional title, the optional subtitle and the No and Yes buttons. The warning picture is a
 * separate child placed over the top centre. The column's top margin leaves room for the picture's
 * lower half, and paintEvent draws the panel from that same line down. show() hands the frame to
 * the navigator as a dialog overlay and stores the id, which the No button later uses to close it.
 */
#include "view/components/dialog/alert_frame.h"

#include "core/utils/color_resources.h"
#include "tk/navigator.h"
#include "tk/translations.h"
#include "tk/widgets/elided_label.h"
#include "tk/widgets/picture.h"
#include "view/components/look.h"
#include "view/components/rounded_button.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// Side of the square warning picture in pixels; its half marks where the painted panel begins.
constexpr int kImage = 80;
constexpr int kRoom = 40; // the panel's room at its top, under the picture's lower half
} // namespace

AlertFrame::AlertFrame(const Texts &texts, const QColor &panelColor, const QColor &noColor, std::function<void()> onYes,
                       QWidget *parent)
    : QWidget(parent), m_panel(panelColor)
{
    // A dialog reads best at a moderate width on a wide window.
    setProperty("overlayMaxWidth", 420);
    setProperty("overlayMargin", 40);

    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("dialogContent"));
    auto *column = new QVBoxLayout(m_content);
    // The top margin is 40 + 40 + 10 = 90: the picture's lower half, the room under it, then a gap
    // before the first text.
    column->setContentsMargins(15, kImage / 2 + kRoom + 10, 15, 15);
    column->setSpacing(0);
    if (!texts.title.isEmpty()) {
        auto *title = new tk::ElidedLabel(tk::tr(texts.title), 4, m_content);
        title->setObjectName(QStringLiteral("dialogTitle"));
        title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        look::setTextStyle(title, Qt::white, texts.titleSize, texts.titleWeight);
        column->addWidget(title);
    }
    if (!texts.subtitle.isEmpty()) {
        // The 12 px gap only separates a title from a subtitle; a subtitle shown alone starts
        // right under the margin.
        if (!texts.title.isEmpty())
            column->addSpacing(12);
        auto *subtitle = new tk::ElidedLabel(tk::tr(texts.subtitle), 4, m_content);
        subtitle->setObjectName(QStringLiteral("dialogSubtitle"));
        subtitle->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        // A subtitle with no title above it is the main text, so it takes normal weight instead of
        // light.
        look::setTextStyle(subtitle, QColor(0xDD, 0xDD, 0xDD), 11, texts.title.isEmpty() ? QFont::Normal : QFont::Light);
        column->addWidget(subtitle);
    }
    column->addSpacing(20);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    // The lambda reads m_overlayId when clicked, so No closes the right overlay only after show()
    // has stored the id; before that it passes 0.
    auto *no = new RoundedButton(QStringLiteral("No"), [this] { tk::nav().closeOverlay(m_overlayId); }, noColor,
                                 Qt::white, 3, 3, m_content);
    no->setObjectName(QStringLiteral("dialogNoButton"));
    auto *yes = new RoundedButton(QStringLiteral("Yes"), std::move(onYes), ColorResources::gold, Qt::white, 3, 3, m_content);
    yes->setObjectName(QStringLiteral("dialogYesButton"));
    buttons->addWidget(no, 1);
    buttons->addWidget(yes, 1);
    column->addLayout(buttons);

    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the viewport not filling its background, the colours drawn in paintEvent show through
    // the scroll area.
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setWidget(m_content);

    m_image = new tk::Picture(QStringLiteral("assets/images/warning.png"), QSize(kImage, kImage), tk::BoxFit::Contain,
                              std::nullopt, this);
    m_image->setObjectName(QStringLiteral("dialogImage"));
}

int AlertFrame::show()
{
    m_overlayId = tk::nav().showOverlay(tk::OverlayKind::Dialog, this);
    return m_overlayId;
}

int AlertFrame::heightForWidth(int width) const
{
    // The frame's height is the content column's height for that width; the picture needs no extra
    // room because the column's top margin already covers it.
    return m_content->layout()->totalHeightForWidth(width);
}

QSize AlertFrame::sizeHint() const
{
    return {360, heightForWidth(360)};
}

void AlertFrame::resizeEvent(QResizeEvent *)
{
    // The scroll area and picture are in no layout, so they are placed by hand on every resize;
    // raise keeps the picture above the scroll area.
    m_scroll->setGeometry(rect());
    m_image->move((width() - kImage) / 2, 0);
    m_image->raise();
}

void AlertFrame::paintEvent(QPaintEvent *)
{
    // The dialog's own colour and the panel both start where the picture's lower half begins,
    // so the picture's upper half stands out over the window behind.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Both rectangles start 40 px down. The background is drawn with radius 5 and the panel over
    // it with radius 8, so the background shows at the corners and beneath a translucent panel
    // colour.
    const QRectF box = QRectF(rect()).adjusted(0, kImage / 2.0, 0, 0);
    p.setBrush(ColorResources::getScreenBgColor());
    p.drawRoundedRect(box, 5, 5);
    p.setBrush(m_panel);
    p.drawRoundedRect(box, 8, 8);
}
