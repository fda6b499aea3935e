/*
 * Builds the hub's clickable module cards and the grid layout that places them. A ModuleCard is a
 * button whose labels, arrow and icon tile all ignore the mouse, so every press, hover and cursor
 * change belongs to the card itself. The card paints a lighter gradient and a gold border while
 * hovered or focused. CardGridLayout holds the cards as layout items and picks one to three
 * columns from the width it is given. It gives each visible item a fixed-height cell and reports
 * its own height through heightForWidth, so the parent's height follows the column count.
 */
#include "view/screens/hub/module_card.h"

#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "tk/widgets/elided_label.h"
#include "tk/widgets/icons.h"
#include "view/components/look.h"
#include "view/screens/hub/hub_widgets.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace hub {

namespace {

// The card's icon on a small dark tile with a faint gold border.
class IconTile : public QWidget {
public:
    IconTile(const QString &icon, QWidget *parent) : QWidget(parent), m_icon(icon)
    {
        setFixedSize(36, 36);
        // Clicks and hover on the tile reach the card underneath, like the card's other children.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(look::withAlpha(ColorResources::gold, 0.28), 1));
        p.setBrush(QColor(0x15, 0x15, 0x15));
        // The half-pixel inset keeps the one-pixel pen inside the widget, so the border is not
        // clipped at the edges.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 9, 9);
        // The icon fills a 20x20 square with an 8-pixel margin on every side of the 36x36 tile: 8
        // + 20 + 8 = 36.
        tk::icons::paint(p, QRectF(8, 8, 20, 20), m_icon, ColorResources::gold);
    }

private:
    QString m_icon;
};

} // namespace

ModuleCard::ModuleCard(const QString &icon, const QString &title, const QString &description, const QString &badge,
                       const QColor &badgeColor, QWidget *parent)
    : QAbstractButton(parent)
{
    // The title is also the button's text and accessible name, so it is what the button reports
    // for itself.
    setText(title);
    setAccessibleName(title);
    setAccessibleDescription(description);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Without WA_Hover the widget gets no hover events, and the enterEvent and leaveEvent repaints
    // would not show the hot look.
    setAttribute(Qt::WA_Hover);
    // The grid decides the card's size.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

    // The second argument is the line count: one line for the title, two for the description
    // below.
    m_title = new tk::ElidedLabel(title, 1, this);
    m_title->setObjectName(QStringLiteral("moduleCardTitle"));
    // The Ignored horizontal policy lets the title shrink below its text width; the label elides
    // what no longer fits.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    look::setTextStyle(m_title, Qt::white, 14, QFont::DemiBold);
    m_badge = new Badge(badge, badgeColor, 10, 0.2, 0.6, this);
    m_badge->setObjectName(QStringLiteral("moduleCardBadge"));
    m_description = new tk::ElidedLabel(description, 2, this);
    m_description->setObjectName(QStringLiteral("moduleCardDescription"));
    m_description->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    look::setTextStyle(m_description, QColor(0x9E, 0x9E, 0x9E), 12);
    // The arrow follows the reading direction. The direction is read once here, so a later change
    // of layout direction does not flip the arrow.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    auto *arrow = new tk::IconLabel(rtl ? QStringLiteral("arrow_back") : QStringLiteral("arrow_forward"),
                                    ColorResources::gold, 16, this);
    for (QWidget *w : std::initializer_list<QWidget *>{m_title, m_badge, m_description, arrow})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(new IconTile(icon, this));
    // The title takes all spare width; the badge stays at its own width, pinned to the top of the
    // row.
    top->addWidget(m_title, 1);
    top->addWidget(m_badge, 0, Qt::AlignTop);
    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(10);
    bottom->addWidget(m_description, 1, Qt::AlignBottom);
    bottom->addWidget(arrow, 0, Qt::AlignBottom);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(0);
    column->addLayout(top);
    // The stretch pushes the bottom row to the card's lower edge, whatever height the grid gives
    // the card.
    column->addStretch(1);
    column->addLayout(bottom);
}

void ModuleCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // A hovered or focused card is "hot". Being pressed only matters while hot, where it raises
    // the gold border's alpha from 0.55 to 0.8.
    const bool hot = underMouse() || hasFocus();
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    const QColor base = AppTheme::current().card;
    // lighter(118) is 118% brightness. The gradient runs from a lighter top to a darker bottom in
    // both states, and the whole fill is brighter when hot.
    fill.setColorAt(0, hot ? base.lighter(118) : base.lighter(106));
    fill.setColorAt(1, hot ? base.lighter(108) : base);
    p.setBrush(fill);
    p.setPen(QPen(hot ? look::withAlpha(ColorResources::gold, isDown() ? 0.8 : 0.55) : AppTheme::current().cardBorder,
                  1));
    p.drawRoundedRect(box, 12, 12);
}

void ModuleCard::resizeEvent(QResizeEvent *event)
{
    // A badge of many digits ends in an ellipsis rather than push the title out of the card.
    m_badge->setMaximumWidth(std::max(48, width() * 45 / 100));
    QAbstractButton::resizeEvent(event);
}

int CardGridLayout::columnsFor(int width)
{
    // Example: 1100 gives 3, 1099 and 650 give 2, 649 gives 1. The result is never 0, so the
    // divisions in heightForWidth and setGeometry are safe.
    return width >= 1100 ? 3 : width >= 650 ? 2 : 1;
}

CardGridLayout::CardGridLayout(QWidget *parent) : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
}

CardGridLayout::~CardGridLayout()
{
    // The layout owns its items: each one is removed, then deleted. takeAt returns nullptr once
    // the list is empty, which ends the loop.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void CardGridLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
    // Invalidating makes the next layout pass recompute heights and cells for the new item.
    invalidate();
}

QLayoutItem *CardGridLayout::takeAt(int index)
{
    // Out-of-range indexes return nullptr instead of touching the list, as QLayout callers expect.
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem *item = m_items.takeAt(index);
    invalidate();
    return item;
}

int CardGridLayout::visibleCount() const
{
    int n = 0;
    for (const QLayoutItem *item : m_items)
        n += item->isEmpty() ? 0 : 1;
    return n;
}

int CardGridLayout::heightForWidth(int width) const
{
    const int n = visibleCount();
    if (n == 0)
        return 0;
    const int columns = columnsFor(width);
    const int rows = (n + columns - 1) / columns;
    // Example: 5 visible cards at width 700 give 2 columns and 3 rows, so 3 * 112 + 2 * 14 = 364.
    return rows * cellHeight + (rows - 1) * gap;
}

// The height follows the width through heightForWidth; a minimum of the one-column height
// would hold every wider grid at that height and leave blank space under its last row.
QSize CardGridLayout::minimumSize() const
{
    return {0, 0};
}

QSize CardGridLayout::sizeHint() const
{
    // The hint asks for the narrowest three-column width and the height of that grid.
    return {1100, heightForWidth(1100)};
}

void CardGridLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const int columns = columnsFor(rect.width());
    // Example: at width 1100 there are 3 columns, so (1100 - 28) / 3 = 357.33 per cell.
    const qreal cellWidth = (rect.width() - (columns - 1) * gap) / qreal(columns);
    const bool rtl = parentWidget() && parentWidget()->layoutDirection() == Qt::RightToLeft;
    // The index counts only visible items, so hidden cards leave no holes in the grid.
    int index = 0;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const int row = index / columns;
        const int column = index % columns;
        ++index;
        // Whole-pixel edges from the fractional grid, so the gaps stay even and the row fills
        // the width exactly.
        const int left = int(std::lround(column * (cellWidth + gap)));
        // At width 1100: column 1 spans round(371.33) = 371 to round(728.67) = 729, and column 2
        // spans 743 to 1100. Each gap stays 14 and the last edge lands exactly on the width.
        const int right = int(std::lround(column * (cellWidth + gap) + cellWidth));
        QRect cell(rect.x() + left, rect.y() + row * (cellHeight + gap), right - left, cellHeight);
        if (rtl)
            cell.moveLeft(rect.x() + rect.width() - right);
        item->setGeometry(cell);
    }
}

} // namespace hub
