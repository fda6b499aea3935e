/*
 * A QProxyStyle over Fusion that draws the app's widgets from the current AppTheme: rounded boxes,
 * inputs, buttons, tabs, check and radio indicators, scroll bars, combo and spin boxes, headers,
 * menus, progress bars and tips. The setLook family stores per-widget looks as dynamic properties,
 * and lookOf reads them back for every size, rectangle and paint, so measuring and painting use
 * the same numbers. polish makes palette, font and attribute changes when a widget is polished,
 * and themeChanged makes them again on polished widgets after a theme switch. unpolish gives a
 * progress bar back its height, and drawItemText places text through the bidi helpers.
 */
#include "core/theme/app_style.h"

#include "core/theme/app_theme.h"
#include "tk/bidi.h"
#include "tk/widgets/focus_ring.h"
#include "tk/widgets/icons.h"
#include "tk/widgets/scroll_focus.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QTableView>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>
#include <array>

namespace {

// Names of the dynamic properties that carry per-widget looks; the setters write them and lookOf
// reads them, so a name changed here has to stay the same in both places.
constexpr const char *kButtonLook = "nvxButtonLook";
constexpr const char *kTabLook = "nvxTabLook";
constexpr const char *kInputLook = "nvxInputLook";
constexpr const char *kLabelBox = "nvxLabelBox";
constexpr const char *kSlim = "nvxSlimBar";
constexpr const char *kIndicator = "nvxIndicatorSize";
constexpr const char *kCalendarLook = "nvxCalendarLook";
constexpr const char *kMenuFill = "nvxMenuFill";

const AppTheme::Data &theme()
{
    return AppTheme::current();
}

// Keeps the RGB of c and sets its alpha (0 to 255).
QColor withAlpha(const QColor &c, int alpha)
{
    return QColor(c.red(), c.green(), c.blue(), alpha);
}

// The primary colour at alpha 40 of 255; it marks the highlighted entry of combo lists and menus.
QColor goldTint()
{
    return withAlpha(theme().primary, 40);
}

// ---------------------------------------------------------------------------------------------
// Boxes. The fill follows the middle of the border (anti-aliased), the border's straight runs are
// filled rectangles between the corners and each corner is two 45-degree arcs, one from each edge
// it joins, as the shared widgets have always been drawn.

enum Edge { Left, Top, Right, Bottom };

// A box border: widths per edge, indexed by Edge, one colour and one corner radius. An edge whose
// width is 0 or less draws nothing.
struct Frame {
    std::array<int, 4> widths{0, 0, 0, 0}; // left, top, right, bottom
    QColor color;
    int radius = 0;
};

// Radii of the four corners as sizes; a null size is a square corner.
struct Corners {
    QSizeF tl{0, 0}, tr{0, 0}, bl{0, 0}, br{0, 0};
};

// Starts every corner at radius and squares off both corners of any edge whose two radii add up to
// more than its length. Example: radius 8 on a 20x12 rect passes both width checks (16 <= 20), but
// both height checks fail (16 > 12), so every corner ends square.
Corners cornersOf(const QRect &r, int radius)
{
    Corners c;
    // A radius of zero or less leaves all four corners square.
    if (radius <= 0)
        return c;
    const QSizeF s(radius, radius);
    c = {s, s, s, s};
    const QSizeF none(0, 0);
    if (c.tl.width() + c.tr.width() > r.width())
        c.tl = c.tr = none;
    if (c.bl.width() + c.br.width() > r.width())
        c.bl = c.br = none;
    if (c.tl.height() + c.bl.height() > r.height())
        c.tl = c.bl = none;
    if (c.tr.height() + c.br.height() > r.height())
        c.tr = c.br = none;
    return c;
}

bool rounded(const Corners &c)
{
    return !c.tl.isNull() || !c.tr.isNull() || !c.bl.isNull() || !c.br.isNull();
}

// Traces the box clockwise from the top-left along the middle of each border line. Each arc's
// rectangle is narrowed by the border width so the curve stays on that middle line, and an
// anti-aliased fill reaches under half of the border with no gap at the rounded corners.
QPainterPath fillPath(const QRect &r, const Frame &f, const Corners &c)
{
    const QRectF rect(r);
    const auto &b = f.widths;
    QPainterPath path;
    qreal curY = rect.y() + b[Top] / 2.0;
    path.moveTo(rect.x() + c.tl.width(), curY);
    path.lineTo(rect.right() - c.tr.width(), curY);
    qreal curX = rect.right() - b[Right] / 2.0;
    path.arcTo(curX - 2 * c.tr.width() + b[Right], curY, c.tr.width() * 2 - b[Right], c.tr.height() * 2 - b[Top], 90,
               -90);
    path.lineTo(curX, rect.bottom() - c.br.height());
    curY = rect.bottom() - b[Bottom] / 2.0;
    path.arcTo(curX - 2 * c.br.width() + b[Right], curY - 2 * c.br.height() + b[Bottom], c.br.width() * 2 - b[Right],
               c.br.height() * 2 - b[Bottom], 0, -90);
    path.lineTo(rect.x() + c.bl.width(), curY);
    curX = rect.left() + b[Left] / 2.0;
    path.arcTo(curX, rect.bottom() - 2 * c.bl.height() + b[Bottom] / 2.0, c.bl.width() * 2 - b[Left],
               c.bl.height() * 2 - b[Bottom], 270, -90);
    path.lineTo(curX, rect.top() + c.tl.height());
    path.arcTo(curX, rect.top() + b[Top] / 2.0, c.tl.width() * 2 - b[Left], c.tl.height() * 2 - b[Top], 180, -90);
    path.closeSubpath();
    return path;
}

// Draws the rounded corners at both ends of one straight border run. x1..y2 is the run's rectangle
// and r1, r2 are the corner radii at its start and end. The pen is as thick as the run, so each
// arc carries its edge on round the corner.
void cornerArcs(QPainter *p, qreal x1, qreal y1, qreal x2, qreal y2, const QSizeF &r1, const QSizeF &r2, Edge edge,
                const QColor &color)
{
    // The pen width is the run's thickness: its height for top and bottom runs, its width for left
    // and right ones.
    const qreal pw = (edge == Top || edge == Bottom) ? y2 - y1 : x2 - x1;
    const qreal half = pw / 2;
    p->save();
    p->setBrush(Qt::NoBrush);
    p->setPen(QPen(color, pw, Qt::SolidLine, Qt::SquareCap));
    auto arc = [&](const QSizeF &r, qreal x, qreal y, int start, int span) {
        // A square corner (empty radius) draws nothing. The arc's rectangle is offset by half the
        // pen and narrowed by a whole pen, so the stroke's outer edge lies on the box outline.
        // drawArc takes angles in sixteenths of a degree, hence the factor 16.
        if (!r.isEmpty())
            p->drawArc(QRectF(x, y, 2 * r.width() - pw, 2 * r.height() - pw), start * 16, span * 16);
    };
    switch (edge) {
    case Top:
        arc(r1, x1 - r1.width() + half, y1 + half, 135, -45);
        arc(r2, x2 - r2.width() + half, y1 + half, 45, 45);
        break;
    case Bottom:
        arc(r1, x1 - r1.width() + half, y2 - 2 * r1.height() + half, -90, -45);
        arc(r2, x2 - r2.width() + half, y2 - 2 * r2.height() + half, -90, 45);
        break;
    case Left:
        arc(r1, x1 + half, y1 - r1.height() + half, 135, 45);
        arc(r2, x1 + half, y2 - r2.height() + half, 180, 45);
        break;
    case Right:
        arc(r1, x2 - 2 * r1.width() + half, y1 - r1.height() + half, 45, -45);
        arc(r2, x2 - 2 * r2.width() + half, y2 - r2.height() + half, 315, 45);
        break;
    }
    p->restore();
}

// Fills the box first, then draws each bordered edge as a filled rectangle between its corners,
// plus the arcs that round those corners. Example: width 1 and radius 6 on a 100x30 rect gives
// four 1 px runs, each stopping 6 px short of its corners, and eight arcs, two per edge.
void paintFrame(QPainter *p, const QRect &r, const QBrush &fill, const Frame &f)
{
    const Corners c = cornersOf(r, f.radius);
    // A missing brush, or a solid colour with alpha 0, skips the fill. Square boxes are filled
    // with fillRect and rounded ones with the anti-aliased path.
    if (fill.style() != Qt::NoBrush && !(fill.style() == Qt::SolidPattern && fill.color().alpha() == 0)) {
        if (rounded(c)) {
            // The caller's anti-aliasing hint is saved and set back, so the painter ends in the
            // state it came in.
            const bool aa = p->testRenderHint(QPainter::Antialiasing);
            p->setRenderHint(QPainter::Antialiasing);
            p->fillPath(fillPath(r, f, c), fill);
            p->setRenderHint(QPainter::Antialiasing, aa);
        } else {
            p->fillRect(r, fill);
        }
    }
    // With an invalid or fully transparent border colour, or with every width zero or less,
    // nothing is drawn after the fill.
    if (!f.color.isValid() || f.color.alpha() == 0)
        return;
    const auto &b = f.widths;
    if (std::all_of(b.begin(), b.end(), [](int w) { return w <= 0; }))
        return;
    const bool aa = p->testRenderHint(QPainter::Antialiasing);
    p->setRenderHint(QPainter::Antialiasing);
    const QRectF br(r);
    auto edge = [&](qreal x1, qreal y1, qreal x2, qreal y2) {
        p->save();
        p->setPen(Qt::NoPen);
        p->setBrush(f.color);
        p->drawRect(QRectF(x1, y1, x2 - x1, y2 - y1));
        p->restore();
    };
    // Edges run bottom, right, left, then top. Each run stops where its corners' radii begin, so
    // only the arcs draw the corners.
    if (b[Bottom] > 0) {
        const qreal x1 = br.x() + c.bl.width(), y1 = br.y() + br.height() - b[Bottom];
        const qreal x2 = br.x() + br.width() - c.br.width(), y2 = br.y() + br.height();
        edge(x1, y1, x2, y2);
        if (c.bl.width() || c.br.width())
            cornerArcs(p, x1, y1, x2, y2, c.bl, c.br, Bottom, f.color);
    }
    if (b[Right] > 0) {
        const qreal x1 = br.x() + br.width() - b[Right], y1 = br.y() + c.tr.height();
        const qreal x2 = br.x() + br.width(), y2 = br.y() + br.height() - c.br.height();
        edge(x1, y1, x2, y2);
        if (c.tr.height() || c.br.height())
            cornerArcs(p, x1, y1, x2, y2, c.tr, c.br, Right, f.color);
    }
    if (b[Left] > 0) {
        const qreal x1 = br.x(), y1 = br.y() + c.tl.height();
        const qreal x2 = br.x() + b[Left], y2 = br.y() + br.height() - c.bl.height();
        edge(x1, y1, x2, y2);
        if (c.tl.height() || c.bl.height())
            cornerArcs(p, x1, y1, x2, y2, c.tl, c.bl, Left, f.color);
    }
    if (b[Top] > 0) {
        const qreal x1 = br.x() + c.tl.width(), y1 = br.y();
        const qreal x2 = br.left() + br.width() - c.tr.width(), y2 = br.y() + b[Top];
        edge(x1, y1, x2, y2);
        if (c.tl.width() || c.tr.width())
            cornerArcs(p, x1, y1, x2, y2, c.tl, c.tr, Top, f.color);
    }
    p->setRenderHint(QPainter::Antialiasing, aa);
}

Frame uniform(const QColor &color, int width, int radius)
{
    return {{width, width, width, width}, color, radius};
}

// Padding plus a border of the given width on every side: the room a box keeps around its content.
QMargins bordered(int width, const QMargins &padding)
{
    return padding + QMargins(width, width, width, width);
}

// ---------------------------------------------------------------------------------------------
// Glyphs from the icon font, drawn as the pictures the look has always used: the glyph at twice
// its size, scaled smoothly into its place.

QPixmap glyph(const QString &name, const QColor &color, int size)
{
    // Never destroyed: pictures outlive the application object at exit otherwise.
    static auto *cache = new QHash<QString, QPixmap>;
    // The key holds the name, the ARGB colour and the size, so the same glyph in another colour or
    // size is rendered again. The cache gains one entry for each distinct combination and is never
    // cleared.
    const QString key = QStringLiteral("%1/%2/%3").arg(name, color.name(QColor::HexArgb)).arg(size);
    if (auto it = cache->constFind(key); it != cache->constEnd())
        return *it;
    // Stored as straight (not premultiplied) colours, as a picture file holds them.
    QImage image = tk::icons::pixmap(name, color, size, 2.0).toImage().convertToFormat(QImage::Format_ARGB32);
    // With ratio 1 the twice-size image counts as its full pixel size, and paintGlyph then scales
    // it down into its target.
    image.setDevicePixelRatio(1.0);
    const QPixmap pixmap = QPixmap::fromImage(image);
    cache->insert(key, pixmap);
    return pixmap;
}

void paintGlyph(QPainter *p, const QRect &rect, const QString &name, const QColor &color, int size)
{
    // QIcon::paint scales the double-size picture into rect and centres it there.
    QIcon(glyph(name, color, size)).paint(p, rect, Qt::AlignCenter);
}

// ---------------------------------------------------------------------------------------------
// Which look a widget has.

// A widget's look is a dynamic property; most widgets have none, and asking for one by name
// would search every declared property of the widget's classes first.
QVariant dynamicProperty(const QWidget *w, const char *name)
{
    if (!w)
        return {};
    const QList<QByteArray> names = w->dynamicPropertyNames();
    // Checking the dynamic names first also means a declared Q_PROPERTY with the same name is
    // never returned; a widget without the look always gets an invalid QVariant.
    if (names.isEmpty() || !names.contains(QByteArray::fromRawData(name, int(qstrlen(name)))))
        return {};
    return w->property(name);
}

// Empty when the widget lacks the property. Otherwise the stored value is converted to T, and a
// value of another type gives a default-constructed T.
template <typename T>
std::optional<T> lookOf(const QWidget *w, const char *name)
{
    const QVariant v = dynamicProperty(w, name);
    if (!v.isValid())
        return std::nullopt;
    return v.value<T>();
}

// Only line edits with setFrame(false) count. They get no box, a frame width of 0 and no added
// room.
bool isFramelessEdit(const QWidget *w)
{
    auto *edit = qobject_cast<const QLineEdit *>(w);
    return edit && !edit->hasFrame();
}

// The line edit inside a spin box or an editable combo box: its container draws the box.
bool isEmbeddedEdit(const QWidget *w)
{
    return w && qobject_cast<const QLineEdit *>(w) &&
           (qobject_cast<const QAbstractSpinBox *>(w->parentWidget()) || qobject_cast<const QComboBox *>(w->parentWidget()));
}

// A text edit with the input box (not a browser, and not one that asked for no frame).
bool isBoxedTextEdit(const QWidget *w)
{
    // Browsers are ruled out before the type test because a QTextBrowser is also a QTextEdit.
    if (qobject_cast<const QTextBrowser *>(w))
        return false;
    auto *area = qobject_cast<const QAbstractScrollArea *>(w);
    return area && (qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTextEdit *>(w)) &&
           area->frameShape() != QFrame::NoFrame;
}

bool isTable(const QWidget *w)
{
    return qobject_cast<const QTableView *>(w) != nullptr;
}

// The list of a combo box's open menu.
bool isComboList(const QWidget *w)
{
    // The open list's parent is Qt's private popup class, so it can only be matched by its class
    // name through inherits().
    return qobject_cast<const QAbstractItemView *>(w) && w->parentWidget() &&
           w->parentWidget()->inherits("QComboBoxPrivateContainer");
}

// Used as the inset of the list's contents in SE_FrameContents.
constexpr int kComboListRoom = 5; // its 1 px border and 4 px of room

// The fill set by setMenuFill on the owning combo box, reached as list, then container, then box;
// otherwise the theme's card colour.
QColor comboListFill(const QWidget *list)
{
    const QWidget *container = list ? list->parentWidget() : nullptr;
    const QWidget *box = container ? container->parentWidget() : nullptr;
    if (const auto fill = lookOf<QColor>(box, kMenuFill); fill && fill->isValid())
        return *fill;
    return theme().card;
}

// Window, Base and Button all take the fill so the list and its viewport share it. The highlighted
// entry gets the gold tint with body text on it.
void applyComboListLook(QAbstractItemView *view)
{
    QPalette p = view->palette();
    p.setColor(QPalette::Base, comboListFill(view));
    p.setColor(QPalette::Window, comboListFill(view));
    p.setColor(QPalette::Button, comboListFill(view));
    p.setColor(QPalette::Text, theme().bodyText);
    p.setColor(QPalette::Highlight, goldTint());
    p.setColor(QPalette::HighlightedText, theme().bodyText);
    view->setPalette(p);
}

QString roleOf(const QWidget *w)
{
    return dynamicProperty(w, "nvxRole").toString();
}

// Walks up every ancestor, not the widget itself, looking for the bottomNav role.
bool inBottomNav(const QWidget *w)
{
    for (const QWidget *p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (roleOf(p) == QLatin1String("bottomNav"))
            return true;
    return false;
}

// The input box of the theme, at rest or focused; the focused border is thicker and its room
// one pixel smaller, so nothing inside moves.
struct InputBox {
    Frame frame;
    QColor fill;
    QMargins padding;
};

InputBox inputBox(bool focused)
{
    const AppTheme::Data &t = theme();
    // Example: at rest a 1 px border plus 10 and 7 padding gives 11 and 8; focused, 2 plus 9 and 6
    // also gives 11 and 8, the same as inputRoom.
    if (focused)
        return {uniform(t.inputFocusedBorder, 2, t.inputRadius), t.inputFill, QMargins(9, 6, 9, 6)};
    return {uniform(t.inputBorder, 1, t.inputRadius), t.inputFill, QMargins(10, 7, 10, 7)};
}

// The text room of a themed input. It is the resting border plus padding, used both for the size
// hint and for the contents rect, so it has to stay equal to inputBox's border plus padding or the
// text moves.
QMargins inputRoom()
{
    return QMargins(11, 8, 11, 8);
}

// Push buttons: the theme's button, its flat form, or a look of the widget's own.
struct ButtonBox {
    QColor fill;
    Frame frame;
    QMargins padding;
    QColor text;
    bool alignStart = false;
};

// A widget's own ButtonLook comes first, with its hover and focus colours laid over it where
// valid. Otherwise a flat button has no fill or border and primary text. A plain button has a card
// fill and a 1 px border: the border turns primary on hover, the fill takes the border colour
// while pressed, and the text is the hint colour when disabled.
ButtonBox buttonBox(const QStyleOptionButton *opt, const QWidget *w)
{
    const AppTheme::Data &t = theme();
    // Hover counts only on enabled buttons.
    const bool hover = (opt->state & QStyle::State_MouseOver) && (opt->state & QStyle::State_Enabled);
    const bool focus = opt->state & QStyle::State_HasFocus;
    if (const auto look = lookOf<AppStyle::ButtonLook>(w, kButtonLook)) {
        ButtonBox b{look->box.fill, uniform(look->box.border, look->box.borderWidth, look->box.radius),
                    look->box.padding, look->text, look->alignStart};
        if (hover && look->hoverFill.isValid())
            b.fill = look->hoverFill;
        if (hover && look->hoverText.isValid())
            b.text = look->hoverText;
        // Focus is applied after hover, so a focused button under the pointer shows the focus
        // fill. focusRadius replaces the radius only together with a valid focus fill.
        if (focus && look->focusFill.isValid()) {
            b.fill = look->focusFill;
            b.frame.radius = look->focusRadius;
        }
        if (focus && look->focusText.isValid())
            b.text = look->focusText;
        return b;
    }
    if (opt->features & QStyleOptionButton::Flat)
        return {QColor(), uniform(QColor(), 0, 8), QMargins(16, 7, 16, 7), t.primary};
    ButtonBox b{t.card, uniform(t.inputBorder, 1, 8), QMargins(16, 7, 16, 7), t.bodyText};
    if (hover)
        b.frame.color = t.primary;
    if (opt->state & QStyle::State_Sunken)
        b.fill = t.inputBorder;
    if (!(opt->state & QStyle::State_Enabled))
        b.text = t.hint;
    return b;
}

// The room a button keeps around its label: its border and padding, and never less than the
// keyboard's focus ring needs, so that the ring stays clear of the label.
constexpr int kFocusRingRoom = 3;

// Measured with hover, focus and pressed cleared, so the size hint and contents rect stay the same
// as the state changes. Only the left width is read because uniform() sets all four alike.
// Example: a plain button's 1 px border plus 16 and 7 padding gives 17, 8, 17, 8, already above
// the ring's 3.
QMargins buttonRoom(const QStyleOption *opt, const QWidget *w)
{
    // For an option that is not a button, plain stays default-constructed, so buttonBox sees no
    // state bits and no Flat feature.
    QStyleOptionButton plain;
    if (auto *b = qstyleoption_cast<const QStyleOptionButton *>(opt))
        plain = *b;
    plain.state &= ~(QStyle::State_MouseOver | QStyle::State_HasFocus | QStyle::State_Sunken);
    const ButtonBox b = buttonBox(&plain, w);
    const QMargins room = bordered(b.frame.widths[Left], b.padding);
    return QMargins(std::max(room.left(), kFocusRingRoom), std::max(room.top(), kFocusRingRoom),
                    std::max(room.right(), kFocusRingRoom), std::max(room.bottom(), kFocusRingRoom));
}

// Both bits are needed, so the ring shows for focus the keyboard moved and not for focus alone.
bool keyboardFocused(const QStyleOption *opt)
{
    return (opt->state & QStyle::State_HasFocus) && (opt->state & QStyle::State_KeyboardFocusChange);
}

// A button with the keyboard's focus: the ring over its whole box, against the button's fill.
void paintButtonFocus(QPainter *p, const QStyleOption *opt, const QWidget *w)
{
    auto *btn = qstyleoption_cast<const QStyleOptionButton *>(opt);
    if (!btn || !keyboardFocused(btn))
        return;
    const ButtonBox b = buttonBox(btn, w);
    // The radius is at least 4, so a square button still gets a rounded ring.
    tk::paintFocusRing(*p, btn->rect, std::max(b.frame.radius, 4), b.fill);
}

// Tabs: the theme's, or the bar's own.
AppStyle::TabLook tabLookOf(const QWidget *bar)
{
    // Without a look of the bar's own: hint text, primary for the selected tab, body text on
    // hover, and 18 by 10 padding.
    if (const auto look = lookOf<AppStyle::TabLook>(bar, kTabLook))
        return *look;
    const AppTheme::Data &t = theme();
    AppStyle::TabLook look;
    look.text = t.hint;
    look.selectedText = t.primary;
    look.hoverText = t.bodyText;
    look.padding = QMargins(18, 10, 18, 10);
    return look;
}

constexpr int kTabUnderline = 2;

// The tab's label: semi-bold, at the look's size.
QFont tabFont(const QFont &barFont, const AppStyle::TabLook &look)
{
    // A pixelSize of zero or less keeps the bar font's size.
    QFont f = barFont;
    f.setWeight(QFont::DemiBold);
    if (look.pixelSize > 0)
        f.setPixelSize(look.pixelSize);
    return f;
}

// The 2 px added at the bottom hold the selected tab's underline.
QMargins tabRoom(const AppStyle::TabLook &look)
{
    return look.padding + QMargins(0, 0, 0, kTabUnderline);
}

// Check boxes and radio buttons: the indicator's inside, and its whole box with the 2 px border.
constexpr int kIndicatorBorder = 2;

// A size set with setIndicatorSize replaces the default inside of 18 px for check boxes and 16 px
// for radios. The 2 px border on each side adds 4, so the defaults measure 22 and 20.
int indicatorInside(const QWidget *w, bool radio)
{
    if (const auto size = lookOf<int>(w, kIndicator))
        return *size;
    return radio ? 16 : 18;
}

int indicatorSize(const QWidget *w, bool radio)
{
    return indicatorInside(w, radio) + 2 * kIndicatorBorder;
}

constexpr int kIndicatorSpacing = 8;

// Scroll bars: the theme's slim bar with a little room around its handle, or the slimmer one.
struct BarLook {
    int extent;
    int margin;        // around the groove
    QMargins handleMargin;
    int minLength;
    QColor handle, handleActive;
};

// Only a vertical bar marked slim gets the 8 px bar with no groove margin and fixed handle
// colours; every other bar is 10 px with a 2 px margin and theme colours. Example: the default
// groove is 10 - 2*2 = 6 px across.
BarLook barLookOf(const QWidget *w, Qt::Orientation orientation)
{
    const AppTheme::Data &t = theme();
    if (dynamicProperty(w, kSlim).toBool() && orientation == Qt::Vertical)
        return {8, 0, QMargins(1, 0, 1, 0), 28, QColor(255, 255, 255, 38), QColor(212, 175, 55, 150)};
    return {10, 2, QMargins(), 24, t.inputBorder, t.hint};
}

// Combo boxes.
constexpr int kDropDownWidth = 26;
constexpr int kComboMinHeight = 22;

// The room inside a combo box; the edit field also gives up the drop-down's width.
QMargins comboRoom()
{
    return QMargins(11, 7, 11, 7);
}

// Table headers.
QColor headingFill()
{
    // Heading fill and text fall back on the card colour and body text when the theme leaves them
    // invalid.
    const AppTheme::Data &t = theme();
    return t.tableHeading.isValid() ? t.tableHeading : t.card;
}

QColor headingText()
{
    const AppTheme::Data &t = theme();
    return t.tableHeadingText.isValid() ? t.tableHeadingText : t.bodyText;
}

// One pixel more at the bottom than at the top, where CE_HeaderSection draws its 1 px line.
QMargins headerRoom()
{
    return QMargins(8, 8, 8, 9);
}

// Tool tips: the card with a thin border; one width of room on every side, as a tip label
// takes it.
constexpr int kTipRoom = 9;

// Menus.
constexpr int kMenuPanel = 1;
constexpr int kMenuPadding = 4;
// Must stay in step between sizeFromContents and paintMenuItemTexts, so the label and shortcut
// land in the room that was measured.
const QMargins kMenuItemPadding(18, 6, 18, 6);
// Between the longest label and the column of shortcuts.
constexpr int kShortcutGap = 32;

// A menu item's label at its start and its shortcut at its end, placed here for the menu's
// direction (the painter is given visual sides) and each read in its own direction.
void paintMenuItemTexts(QPainter *p, const QStyleOptionMenuItem *mi, int flags)
{
    // The shortcut, after a tab in the text, fills reservedShortcutWidth pixels at the inner
    // rect's end and the label takes the rest. Example: a 200 px item with 18 px padding and a 60
    // px shortcut column gives inner 18..181, shortcut 122..181 and label 18..121.
    const QRect inner = mi->rect.marginsRemoved(kMenuItemPadding);
    QString label = mi->text;
    const qsizetype tab = label.indexOf(QLatin1Char('\t'));
    if (tab >= 0) {
        const QRect shortcut(inner.right() + 1 - mi->reservedShortcutWidth, inner.top(), mi->reservedShortcutWidth,
                             inner.height());
        // visualRect mirrors the column for a right-to-left menu and visualAlignment swaps right
        // for left, so the shortcut stays at the item's end in either direction.
        tk::bidi::drawText(*p, QStyle::visualRect(mi->direction, mi->rect, shortcut),
                           flags | QStyle::visualAlignment(mi->direction, Qt::AlignRight), label.mid(tab + 1));
        label = label.left(tab);
    }
    const QRect text = inner.adjusted(0, 0, -mi->reservedShortcutWidth, 0);
    tk::bidi::drawText(*p, QStyle::visualRect(mi->direction, mi->rect, text),
                       flags | QStyle::visualAlignment(mi->direction, Qt::AlignLeft), label);
}

// The label a painter paints, if it paints one.
const QLabel *labelPainted(const QPainter *p)
{
    // Only a painter on a widget can be painting a label; pixmaps, images and printers give
    // nullptr.
    const QPaintDevice *device = p->device();
    if (!device || device->devType() != QInternal::Widget)
        return nullptr;
    return qobject_cast<const QLabel *>(static_cast<const QWidget *>(device));
}

// A plain label places its text by the text's own direction (QLabel's way), so that a date or a
// Latin name in a right-to-left row sat at the row's end. Its side follows the label's direction,
// as every other part of the row does.
int placedByLabel(const QPainter *p, int flags)
{
    const QLabel *label = labelPainted(p);
    if (!label)
        return flags;
    const Qt::Alignment side = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
    // Keeps every non-horizontal flag and puts in the label's own alignment, turned into a visual
    // side for its layout direction.
    return (flags & ~int(Qt::AlignHorizontal_Mask)) | int(side & Qt::AlignHorizontal_Mask);
}

void setStyledBackground(QWidget *w)
{
    w->setAttribute(Qt::WA_StyledBackground, true);
}

// Text styles: a font and a colour, set on the widget that takes the style.
void applyTextStyle(QWidget *w)
{
    // Unknown style names leave the widget untouched; "hint" sets only the colour and keeps the
    // font.
    const QString name = dynamicProperty(w, "textStyle").toString();
    if (name.isEmpty())
        return;
    const AppTheme::Data &t = theme();
    const AppTheme::TextStyle *style = nullptr;
    QColor color;
    if (name == QLatin1String("displaySmall"))
        style = &t.displaySmall;
    else if (name == QLatin1String("bodyLarge"))
        style = &t.bodyLarge;
    else if (name == QLatin1String("bodyMedium"))
        style = &t.bodyMedium;
    else if (name == QLatin1String("bodySmall"))
        style = &t.bodySmall;
    else if (name == QLatin1String("hint"))
        color = t.hint;
    else
        return;
    if (style) {
        QFont f = w->font();
        f.setPixelSize(style->pixelSize);
        f.setWeight(style->weight);
        w->setFont(f);
        color = style->color;
    }
    // WindowText, Text and ButtonText all get the colour, so labels, edits and buttons all show
    // it.
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    p.setColor(QPalette::ButtonText, color);
    w->setPalette(p);
}

// appBarTitle sets a bold font and the primary colour but no styled background. "card" counts only
// on QFrame subclasses. Any other role, with or without a fill, turns on the styled background so
// PE_Widget paints it.
void applyRole(QWidget *w)
{
    const QString role = roleOf(w);
    if (role.isEmpty())
        return;
    if (role == QLatin1String("appBarTitle")) {
        QFont f = w->font();
        f.setPixelSize(theme().appBarTitleSize);
        f.setWeight(QFont::Bold);
        w->setFont(f);
        QPalette p = w->palette();
        p.setColor(QPalette::WindowText, theme().primary);
        w->setPalette(p);
        return;
    }
    if (role == QLatin1String("card") && !qobject_cast<QFrame *>(w))
        return;
    setStyledBackground(w);
}

// Fills of the page, appBar, drawer and bottomNav roles. Any other role gives an invalid colour,
// which PE_Widget reads as nothing to fill.
QColor roleFill(const QString &role)
{
    const AppTheme::Data &t = theme();
    if (role == QLatin1String("page"))
        return t.scaffold;
    if (role == QLatin1String("appBar"))
        return t.appBarBackground;
    if (role == QLatin1String("drawer"))
        return t.drawerBackground;
    if (role == QLatin1String("bottomNav"))
        return t.bottomNavBackground;
    return {};
}

// Without a look of its own, a calendar takes its colours from the theme's app bar, card, body
// text, input border and primary colours.
AppStyle::CalendarLook calendarLookOf(const QWidget *calendar)
{
    if (const auto look = lookOf<AppStyle::CalendarLook>(calendar, kCalendarLook))
        return *look;
    const AppTheme::Data &t = theme();
    return {t.appBarBackground, t.card, t.card, t.bodyText, t.inputBorder, t.primary, Qt::black, QMargins(8, 4, 8, 4)};
}

// The calendar that contains w, counting w itself, so its tool buttons and day table can take its
// look.
const QWidget *calendarOf(const QWidget *w)
{
    for (const QWidget *p = w; p; p = p->parentWidget())
        if (qobject_cast<const QCalendarWidget *>(p))
            return p;
    return nullptr;
}

// The calendar's month button carries a small drop-down arrow at its bottom end corner. The
// button is as much wider as the arrow reaches into the name's room, and the name is centred in
// what the arrow leaves, so "December" and the arrow never meet.
constexpr int kCalendarArrow = 13;

// How far the arrow, plus 2 px, reaches past the button's end padding. Example: padding 8 gives 13
// + 2 - 8 = 7 px; padding 15 or more gives 0.
int calendarArrowReach(const QWidget *calendar)
{
    return std::max(0, kCalendarArrow + 2 - calendarLookOf(calendar).buttonPadding.right());
}

// A tool button with either kind of menu gets the arrow, and with it the reach.
bool hasCalendarArrow(const QStyleOptionToolButton *tool)
{
    return tool->features & (QStyleOptionToolButton::HasMenu | QStyleOptionToolButton::MenuButtonPopup);
}

// A calendar paints its days and its bar from the palettes of its parts.
void applyCalendarLook(QCalendarWidget *calendar)
{
    const AppStyle::CalendarLook look = calendarLookOf(calendar);
    const AppTheme::Data &t = theme();
    // The object names are those of the QCalendarWidget's own parts; a part that is not found is
    // skipped.
    if (auto *prev = calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_prevmonth")))
        prev->setIcon(QIcon(glyph(QStringLiteral("chevron_left"), t.bodyText, 18)));
    if (auto *next = calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_nextmonth")))
        next->setIcon(QIcon(glyph(QStringLiteral("chevron_right"), t.bodyText, 18)));
    if (QWidget *bar = calendar->findChild<QWidget *>(QStringLiteral("qt_calendar_navigationbar"))) {
        QPalette p = bar->palette();
        // Both the bar's background role and Window get the colour, whichever role it fills from.
        p.setColor(bar->backgroundRole(), look.bar);
        p.setColor(QPalette::Window, look.bar);
        // The month and year buttons draw their text in this colour.
        p.setColor(QPalette::HighlightedText, t.primary);
        p.setColor(QPalette::ButtonText, t.primary);
        bar->setPalette(p);
    }
    if (auto *days = calendar->findChild<QTableView *>()) {
        QPalette p = days->palette();
        p.setColor(QPalette::Base, look.days);
        p.setColor(QPalette::Window, look.days);
        p.setColor(QPalette::Button, look.days);
        p.setColor(QPalette::AlternateBase, look.header);
        p.setColor(QPalette::Text, look.text);
        p.setColor(QPalette::WindowText, look.text);
        // The days of other months are the disabled ones.
        p.setColor(QPalette::Disabled, QPalette::Text, look.otherMonth);
        p.setColor(QPalette::Disabled, QPalette::WindowText, look.otherMonth);
        p.setColor(QPalette::Highlight, look.chosen);
        p.setColor(QPalette::HighlightedText, look.chosenText);
        days->setPalette(p);
    }
    // Each tool button gets a semi-bold default font and measures again, because sizeFromContents
    // adds the arrow's reach and the padding.
    const QList<QToolButton *> buttons = calendar->findChildren<QToolButton *>();
    for (QToolButton *button : buttons) {
        QFont f;
        f.setWeight(QFont::DemiBold);
        button->setFont(f);
        button->updateGeometry();
    }
}

// The focused tab of a tab bar: the ring around the tab.
void paintTabFocus(QPainter *p, const QStyleOption *opt, const QWidget *w)
{
    if (!keyboardFocused(opt))
        return;
    const QColor fill = tabLookOf(w).focusFill.isValid() ? tabLookOf(w).focusFill : tabLookOf(w).tabFill;
    tk::paintFocusRing(*p, opt->rect, 6, fill);
}

// A check box or a radio button: the ring around its indicator, dark on a set (gold) one.
void paintIndicatorFocus(QPainter *p, const QStyleOption *opt, const QWidget *w, bool radio)
{
    if (!keyboardFocused(opt))
        return;
    const int size = indicatorSize(w, radio);
    // The ring sits on the same rect SE_CheckBoxIndicator gives. It is round for a radio (radius
    // half its width) and has 4 px corners for a check box.
    const QRect box = QStyle::alignedRect(opt->direction, Qt::AlignLeft | Qt::AlignVCenter, QSize(size, size), opt->rect);
    const bool on = opt->state & QStyle::State_On;
    tk::paintFocusRing(*p, box, radio ? box.width() / 2.0 : 4, on ? theme().primary : QColor());
}

// An entry of a combo box's open list. The highlighted one (under the pointer or the arrow
// keys) is gold with dark text, the chosen one has gold text and a check mark at its end, so that
// both stand out plainly on the list in either theme.
void paintComboEntry(QPainter *p, const QStyleOptionMenuItem *mi)
{
    const AppTheme::Data &t = theme();
    if (mi->menuItemType == QStyleOptionMenuItem::Separator) {
        p->fillRect(mi->rect.adjusted(8, mi->rect.height() / 2, -8, -(mi->rect.height() - mi->rect.height() / 2 - 1)),
                    t.inputBorder);
        return;
    }
    const bool enabled = mi->state & QStyle::State_Enabled;
    const bool highlighted = enabled && (mi->state & QStyle::State_Selected);
    const bool chosen = mi->checked;
    // The highlight is inset 2 px across and 1 px down, so neighbouring highlights do not touch.
    if (highlighted)
        paintFrame(p, mi->rect.adjusted(2, 1, -2, -1), t.primary, uniform(QColor(), 0, 4));
    // Ink priority: disabled, then highlighted, then chosen.
    QColor ink = t.bodyText;
    if (!enabled)
        ink = t.hint;
    else if (highlighted)
        ink = QColor(0x11, 0x11, 0x11);
    else if (chosen)
        ink = t.primary;
    constexpr int kSide = 10, kMark = 18;
    // The 18 px check column sits 10 px in from the item's end and is mirrored for right to left.
    // The text stops 6 px before it: on a 200 px item, the check covers 172..189 and the text ends
    // at 165.
    const QRect check = QStyle::visualRect(mi->direction, mi->rect,
                                           QRect(mi->rect.right() - kSide - kMark + 1, mi->rect.top(), kMark, mi->rect.height()));
    if (chosen)
        paintGlyph(p, check, QStringLiteral("check"), ink, kMark);
    QFont font = mi->font;
    if (chosen)
        font.setWeight(QFont::DemiBold);
    const QRect text = QStyle::visualRect(mi->direction, mi->rect,
                                          mi->rect.adjusted(kSide, 0, -(kSide + kMark + 6), 0));
    p->save();
    p->setFont(font);
    p->setPen(ink);
    // The painter mirrors the start of the line right to left.
    p->drawText(text, int(Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine),
                QFontMetrics(font).elidedText(mi->text, Qt::ElideRight, text.width()));
    p->restore();
}

// A label the keyboard can select text in shows the ring while it has the focus.
void paintLabelFocus(QPainter *p, const QStyleOption *opt, const QWidget *w)
{
    auto *label = qobject_cast<const QLabel *>(w);
    // Only labels the keyboard can select in, and only while the keyboard moved the focus.
    if (label && (label->textInteractionFlags() & Qt::TextSelectableByKeyboard) && keyboardFocused(opt))
        tk::paintFocusRing(*p, opt->rect, 6);
}

} // namespace

// Fusion is the base style, so every case passed on is drawn as Fusion draws it; the proxy style
// takes ownership of the created style.
AppStyle::AppStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
    setObjectName(QStringLiteral("appStyle"));
}

// The look is stored on the button and hover events are turned on so its hover colours can show.
// updateGeometry makes the layout read the size again, because the padding and border change it.
void AppStyle::setLook(QPushButton *button, const ButtonLook &look)
{
    button->setProperty(kButtonLook, QVariant::fromValue(look));
    button->setAttribute(Qt::WA_Hover, true);
    button->updateGeometry();
    button->update();
}

// A valid bar fill makes the bar fill its background from the palette's Window. An invalid one
// turns auto-fill off but leaves the palette as it was.
void AppStyle::setLook(QTabBar *bar, const TabLook &look)
{
    bar->setProperty(kTabLook, QVariant::fromValue(look));
    bar->setAutoFillBackground(look.barFill.isValid());
    if (look.barFill.isValid()) {
        QPalette p = bar->palette();
        p.setColor(QPalette::Window, look.barFill);
        bar->setPalette(p);
    }
    bar->updateGeometry();
    bar->update();
}

void AppStyle::setLook(QLineEdit *edit, const InputLook &look)
{
    edit->setProperty(kInputLook, QVariant::fromValue(look));
    edit->updateGeometry();
    edit->update();
}

// PE_Widget draws the box, and it paints only widgets that have the styled-background attribute.
void AppStyle::setLook(QLabel *label, const Box &box)
{
    label->setProperty(kLabelBox, QVariant::fromValue(box));
    label->setAttribute(Qt::WA_StyledBackground, true);
    // The box's border and room are the label's frame (the frame sets the text's indent too).
    label->setFrameStyle(label->frameStyle());
    label->update();
}

// Only vertical bars use the mark; a horizontal one keeps the default look.
void AppStyle::setSlim(QScrollBar *bar)
{
    bar->setProperty(kSlim, true);
    bar->updateGeometry();
    bar->update();
}

void AppStyle::setIndicatorSize(QCheckBox *box, int size)
{
    box->setProperty(kIndicator, size);
    box->updateGeometry();
    box->update();
}

// An invalid fill paints no fill, and an invalid border colour gives width 0, so no border is
// drawn.
void AppStyle::paintBox(QPainter *painter, const QRect &rect, const Box &box)
{
    paintFrame(painter, rect, box.fill.isValid() ? QBrush(box.fill) : QBrush(),
               uniform(box.border, box.border.isValid() ? box.borderWidth : 0, box.radius));
}

namespace {

// What a widget takes from the current theme: made again when the theme changes.
void applyTheme(QWidget *w)
{
    // The text style comes before the role, so an appBarTitle role's font and colour win over a
    // text style on the same widget.
    applyTextStyle(w);
    applyRole(w);
    if (auto *calendar = qobject_cast<QCalendarWidget *>(w))
        applyCalendarLook(calendar);
    // Menus stand on the card; the palette is the menu's own, so a combo box's open menu, which
    // takes a menu's palette, stands on it too.
    if (qobject_cast<QMenu *>(w)) {
        QPalette p = w->palette();
        for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
            p.setColor(role, theme().card);
        w->setPalette(p);
    }
    if (isComboList(w))
        applyComboListLook(static_cast<QAbstractItemView *>(w));
}

// The widgets applyTheme changes anything on; themeChanged skips all others.
bool takesTheme(const QWidget *w)
{
    return dynamicProperty(w, "textStyle").isValid() || dynamicProperty(w, "nvxRole").isValid() ||
           qobject_cast<const QCalendarWidget *>(w) || qobject_cast<const QMenu *>(w) || isComboList(w);
}

// Scroll areas, lists and text browsers let the page show through, and so does what they hold,
// even where it fills its background; a table and a text edit with the input box draw their box
// behind their viewport; a combo box's open menu draws its own.
void polishScrollArea(QAbstractScrollArea *area)
{
    // Two groups. Boxed widgets (tables, text edits with the input box, combo lists) draw a styled
    // background behind a viewport that does not fill. See-through widgets also get transparent
    // Window, Base and Button colours.
    const bool frameless = area->frameShape() == QFrame::NoFrame;
    const bool textEdit = qobject_cast<QPlainTextEdit *>(area) || qobject_cast<QTextEdit *>(area);
    const bool boxed = isTable(area) || isBoxedTextEdit(area) || isComboList(area);
    const bool through = !boxed && (qobject_cast<QScrollArea *>(area) || qobject_cast<QListView *>(area) ||
                                    qobject_cast<QTreeView *>(area) || qobject_cast<QHeaderView *>(area) ||
                                    qobject_cast<QTextBrowser *>(area) || (textEdit && frameless));
    if (through || boxed)
        area->viewport()->setAutoFillBackground(false);
    if (boxed)
        setStyledBackground(area);
    if (through) {
        QPalette p = area->palette();
        for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
            p.setColor(role, Qt::transparent);
        area->setPalette(p);
    }
    // The content widget of a scroll area is kept from filling too, so the page still shows
    // through it.
    if (auto *scroll = qobject_cast<QScrollArea *>(area); scroll && scroll->widget())
        scroll->widget()->setAutoFillBackground(false);
}

// A text field (of one line or several) and a label whose text can be selected place their text
// by the direction of the text itself (Qt's way): a Latin hint or comment stood at the end of a right-to-left row. They
// take the side their alignment names in their own direction instead, as plain labels do.
void placeTextByRow(QWidget *w)
{
    // The line edits inside spin and combo boxes are left alone; their containers draw and place
    // them.
    if (auto *edit = qobject_cast<QLineEdit *>(w); edit && !isEmbeddedEdit(edit)) {
        // Example: AlignLeft in a right-to-left edit becomes AlignRight. The result carries
        // AlignAbsolute, so a second polish leaves it as it is and does not swap it back.
        edit->setAlignment(QStyle::visualAlignment(edit->layoutDirection(), edit->alignment()));
    } else if (auto *lines = qobject_cast<QPlainTextEdit *>(w)) {
        QTextOption option = lines->document()->defaultTextOption();
        option.setAlignment(QStyle::visualAlignment(lines->layoutDirection(), option.alignment()));
        lines->document()->setDefaultTextOption(option);
    } else if (auto *label = qobject_cast<QLabel *>(w);
               label && (label->textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard))) {
        label->setAlignment(QStyle::visualAlignment(label->layoutDirection(), label->alignment()));
    }
}

} // namespace

void AppStyle::polish(QWidget *w)
{
    // The base style polishes first, so the palettes and attributes set below go on top of
    // Fusion's.
    QProxyStyle::polish(w);
    applyTheme(w);
    if (auto *area = qobject_cast<QAbstractScrollArea *>(w))
        polishScrollArea(area);
    // A scroll area takes a Tab stop only where it is the keyboard's way to scroll.
    if (auto *scroll = qobject_cast<QScrollArea *>(w))
        tk::followScrollFocus(scroll);
    // The content of a scroll area (the viewport's child) is transparent too.
    if (QWidget *viewport = w->parentWidget()) {
        // w is a scroll area's content widget when its parent is that area's viewport.
        if (auto *scroll = qobject_cast<QScrollArea *>(viewport->parentWidget()); scroll && scroll->viewport() == viewport)
            w->setAutoFillBackground(false);
    }
    // These widgets change their look on hover, and a widget gets hover events only with WA_Hover.
    if (qobject_cast<QTabBar *>(w) || qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w) ||
        qobject_cast<QPushButton *>(w) || qobject_cast<QMenu *>(w))
        w->setAttribute(Qt::WA_Hover, true);
    if (qobject_cast<QDialog *>(w))
        setStyledBackground(w);
    placeTextByRow(w);
    // A progress bar is a thin line.
    if (auto *bar = qobject_cast<QProgressBar *>(w);
        bar && bar->orientation() == Qt::Horizontal && !dynamicProperty(bar, "nvxMaxHeight").isValid()) {
        // The bar's own maximum height is saved in nvxMaxHeight, which also marks the bar as
        // handled. A second polish keeps the first saved value, and unpolish can put it back.
        bar->setProperty("nvxMaxHeight", bar->maximumHeight());
        bar->setMaximumHeight(6);
    }
}

void AppStyle::themeChanged()
{
    // Only polished widgets that take the theme are redone; a widget polished later gets the theme
    // from polish.
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget *w : widgets)
        if (w->testAttribute(Qt::WA_WState_Polished) && takesTheme(w))
            applyTheme(w);
}

void AppStyle::unpolish(QWidget *w)
{
    // Only a bar this style shortened is given its height back, and the mark is cleared so a later
    // polish saves it again.
    if (auto *bar = qobject_cast<QProgressBar *>(w); bar && dynamicProperty(bar, "nvxMaxHeight").isValid()) {
        bar->setMaximumHeight(bar->property("nvxMaxHeight").toInt());
        bar->setProperty("nvxMaxHeight", QVariant());
    }
    QProxyStyle::unpolish(w);
}

void AppStyle::setMenuFill(QComboBox *box, const QColor &fill)
{
    box->setProperty(kMenuFill, fill);
    // A list that is not yet polished gets the fill later, when polish runs applyTheme on it.
    if (QAbstractItemView *view = box->view(); view && view->testAttribute(Qt::WA_WState_Polished))
        applyComboListLook(view);
}

void AppStyle::setLook(QCalendarWidget *calendar, const CalendarLook &look)
{
    calendar->setProperty(kCalendarLook, QVariant::fromValue(look));
    // Applied at once, so a calendar already on screen takes the new look.
    applyCalendarLook(calendar);
}

int AppStyle::pixelMetric(PixelMetric metric, const QStyleOption *opt, const QWidget *w) const
{
    switch (metric) {
    case PM_DefaultFrameWidth:
        // Scroll areas get no frame width, except tables and combo lists, whose 1 px border
        // PE_Widget paints.
        if (qobject_cast<const QAbstractScrollArea *>(w)) {
            if (isTable(w) || isComboList(w))
                return 1;
            return 0;
        }
        if (qobject_cast<const QLineEdit *>(w))
            return isFramelessEdit(w) ? 0 : 1;
        break;
    // Scroll bars sit right against the content and do not overlap it.
    case PM_ScrollView_ScrollBarSpacing:
    case PM_ScrollView_ScrollBarOverlap:
        return 0;
    case PM_ScrollBarExtent: {
        // The orientation comes from the option when there is one, else from the widget, else it
        // is vertical.
        Qt::Orientation o = Qt::Vertical;
        if (auto *sb = qstyleoption_cast<const QStyleOptionSlider *>(opt))
            o = sb->orientation;
        else if (auto *bar = qobject_cast<const QScrollBar *>(w))
            o = bar->orientation();
        return barLookOf(w, o).extent;
    }
    case PM_ScrollBarSliderMin: {
        Qt::Orientation o = Qt::Vertical;
        if (auto *sb = qstyleoption_cast<const QStyleOptionSlider *>(opt))
            o = sb->orientation;
        return barLookOf(w, o).minLength;
    }
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
        return indicatorSize(w, false);
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
        return indicatorSize(w, true);
    case PM_CheckBoxLabelSpacing:
    case PM_RadioButtonLabelSpacing:
        return kIndicatorSpacing;
    // No shift, default indicator or margin: a pressed button keeps its label in place, and its
    // size comes only from buttonRoom.
    case PM_ButtonShiftHorizontal:
    case PM_ButtonShiftVertical:
    case PM_ButtonDefaultIndicator:
    case PM_ButtonMargin:
        return 0;
    // Tab spacing comes from tabRoom alone, so the base style adds none.
    case PM_TabBarTabHSpace:
    case PM_TabBarTabVSpace:
    case PM_TabBarTabShiftHorizontal:
    case PM_TabBarTabShiftVertical:
        return 0;
    case PM_ToolTipLabelFrameWidth:
        return kTipRoom;
    case PM_MenuPanelWidth:
        return kMenuPanel;
    case PM_MenuHMargin:
    case PM_MenuVMargin:
        // A combo box's open menu keeps the room of the box.
        if (qobject_cast<const QComboBox *>(w))
            return metric == PM_MenuHMargin ? comboRoom().left() - 1 : comboRoom().top() - 1;
        return kMenuPadding;
    case PM_ComboBoxFrameWidth:
        return 1;
    case PM_SpinBoxFrameWidth:
        return 1;
    default:
        break;
    }
    return QProxyStyle::pixelMetric(metric, opt, w);
}

int AppStyle::styleHint(StyleHint hint, const QStyleOption *opt, const QWidget *w, QStyleHintReturn *ret) const
{
    // The grid takes the card border colour, its rgba value packed into the int.
    switch (hint) {
    case SH_Table_GridLineColor:
        return int(theme().cardBorder.rgba());
    case SH_ComboBox_PopupFrameStyle:
        return QFrame::NoFrame;
    // Scroll bars stay shown rather than appearing only while scrolling.
    case SH_ScrollBar_Transient:
        return 0;
    default:
        break;
    }
    return QProxyStyle::styleHint(hint, opt, w, ret);
}

QSize AppStyle::sizeFromContents(ContentsType type, const QStyleOption *opt, const QSize &size,
                                 const QWidget *w) const
{
    switch (type) {
    // Embedded and frameless edits keep the size given. A themed edit grows by its look's border
    // plus padding, or else by inputRoom's 11 and 8.
    case CT_LineEdit: {
        if (isEmbeddedEdit(w) || isFramelessEdit(w))
            return size;
        if (const auto look = lookOf<InputLook>(w, kInputLook))
            return size.grownBy(bordered(look->box.borderWidth, look->box.padding));
        return size.grownBy(inputRoom());
    }
    case CT_PushButton:
        return size.grownBy(buttonRoom(opt, w));
    case CT_CheckBox:
    case CT_RadioButton: {
        const bool radio = type == CT_RadioButton;
        const int indicator = indicatorSize(w, radio);
        // Example: a 60 by 16 label beside the default 22 px check box gives 60 + 22 + 8 = 90 wide
        // and 22 high.
        return QSize(size.width() + indicator + kIndicatorSpacing, std::max(size.height(), indicator));
    }
    case CT_TabBarTab: {
        // An icon adds 12 px to the width the bar measured.
        int icon = 0;
        QString text;
        QSize s = size;
        auto *tab = qstyleoption_cast<const QStyleOptionTab *>(opt);
        if (tab) {
            if (!tab->icon.isNull())
                icon = 12;
            text = tab->text;
        }
        s.rwidth() += icon;
        // The bar measured its text in its own font; the label is drawn in the tab's.
        if (tab && w) {
            const TabLook look = tabLookOf(w);
            // The text's width in the bar's font is swapped for its width in the semi-bold tab
            // font, so the label that is drawn fits the tab.
            s.rwidth() -= tab->fontMetrics.size(Qt::TextShowMnemonic, text).width();
            const QSize label = QFontMetrics(tabFont(w->font(), look)).size(Qt::TextShowMnemonic, text);
            s.rwidth() += label.width();
            s.setHeight(std::max(label.height(), s.height()));
        }
        return s.grownBy(tabRoom(tabLookOf(w)));
    }
    case CT_ComboBox: {
        // Room for the drop-down plus 2 px, then comboRoom; the height is at least 22 + 7 + 7 =
        // 36.
        QSize s = (size + QSize(kDropDownWidth + 2, 0)).grownBy(comboRoom());
        s.setHeight(std::max(s.height(), kComboMinHeight + comboRoom().top() + comboRoom().bottom()));
        return s;
    }
    case CT_HeaderSection:
        if (auto *hdr = qstyleoption_cast<const QStyleOptionHeader *>(opt)) {
            // The base style's section (the text with its margins) inside the header's room.
            QSize contents = size;
            // Any dimension the caller left invalid is taken from the base style's measure.
            if (!contents.isValid()) {
                const QSize base = QProxyStyle::sizeFromContents(type, opt, contents, w);
                if (contents.width() < 0)
                    contents.setWidth(base.width());
                if (contents.height() < 0)
                    contents.setHeight(base.height());
            }
            const int icon = hdr->icon.isNull() ? 0 : pixelMetric(PM_SmallIconSize, hdr, w);
            const QSize text = hdr->fontMetrics.size(0, hdr->text);
            // At least the icon and text side by side, then the header's room of 8, 8, 8 and 9.
            contents = contents.expandedTo(QSize(icon + text.width(), std::max(icon, text.height())));
            return contents.grownBy(headerRoom());
        }
        break;
    case CT_ToolButton:
        // Calendar tool buttons add 3 px each way and the arrow's reach across, then the look's
        // padding; other tool buttons keep the base size.
        if (const QWidget *calendar = calendarOf(w)) {
            const auto *tool = qstyleoption_cast<const QStyleOptionToolButton *>(opt);
            const int arrow = tool && hasCalendarArrow(tool) ? calendarArrowReach(calendar) : 0;
            return (size + QSize(3 + arrow, 3)).grownBy(calendarLookOf(calendar).buttonPadding);
        }
        break;
    case CT_SpinBox:
        // 18 px for the up and down buttons, then inputRoom: the same layout SC_SpinBoxEditField
        // and the button rects use.
        return (size + QSize(18, 0)).grownBy(inputRoom());
    case CT_MenuItem:
        // A combo box's entries keep the base style's size; paintComboEntry draws them.
        if (qobject_cast<const QComboBox *>(w))
            break;
        if (auto *mi = qstyleoption_cast<const QStyleOptionMenuItem *>(opt)) {
            if (mi->menuItemType == QStyleOptionMenuItem::Separator)
                return QSize(size.width(), 1 + 8);
            int width = size.width();
            if (mi->text.contains(QLatin1Char('\t')))
                width += kShortcutGap;
            return QSize(width, size.height()).grownBy(kMenuItemPadding);
        }
        break;
    case CT_ProgressBar: {
        QSize s = QProxyStyle::sizeFromContents(type, opt, size, w);
        // A horizontal bar measures at most 6 px high, the same limit polish sets as its maximum
        // height.
        if (auto *pb = qstyleoption_cast<const QStyleOptionProgressBar *>(opt); pb && pb->state & State_Horizontal)
            s.setHeight(std::min(s.height(), 6));
        return s;
    }
    default:
        break;
    }
    return QProxyStyle::sizeFromContents(type, opt, size, w);
}

QRect AppStyle::subElementRect(SubElement element, const QStyleOption *opt, const QWidget *w) const
{
    switch (element) {
    case SE_LineEditContents:
        // The text rect is the box minus its border and padding, mirrored for right to left, so
        // the text stays clear of the border.
        if (isEmbeddedEdit(w) || isFramelessEdit(w))
            return opt->rect;
        if (const auto look = lookOf<InputLook>(w, kInputLook))
            return visualRect(opt->direction, opt->rect,
                              opt->rect.marginsRemoved(bordered(look->box.borderWidth, look->box.padding)));
        return visualRect(opt->direction, opt->rect, opt->rect.marginsRemoved(inputRoom()));
    case SE_PushButtonContents:
    case SE_PushButtonFocusRect:
        // The contents rect and the focus rect share buttonRoom, the room the size hint added.
        return visualRect(opt->direction, opt->rect, opt->rect.marginsRemoved(buttonRoom(opt, w)));
    case SE_CheckBoxIndicator:
    case SE_RadioButtonIndicator: {
        const int size = indicatorSize(w, element == SE_RadioButtonIndicator);
        return alignedRect(opt->direction, Qt::AlignLeft | Qt::AlignVCenter, QSize(size, size), opt->rect);
    }
    case SE_CheckBoxContents:
    case SE_RadioButtonContents: {
        const bool radio = element == SE_RadioButtonContents;
        // The indicator rect is flipped back to left-to-right coordinates, the text goes after it
        // plus 8 px, and the result is mirrored again for the direction.
        QRect ir = visualRect(opt->direction, opt->rect,
                              subElementRect(radio ? SE_RadioButtonIndicator : SE_CheckBoxIndicator, opt, w));
        ir.setRect(ir.left() + ir.width() + kIndicatorSpacing, opt->rect.y(),
                   opt->rect.width() - ir.width() - kIndicatorSpacing, opt->rect.height());
        return visualRect(opt->direction, opt->rect, ir);
    }
    case SE_CheckBoxFocusRect:
    case SE_CheckBoxClickRect:
    case SE_RadioButtonFocusRect:
    case SE_RadioButtonClickRect:
        // Calls QCommonStyle directly, so Fusion's own placement of these rects is bypassed.
        return QCommonStyle::subElementRect(element, opt, w);
    case SE_ShapedFrameContents:
    case SE_FrameContents:
        if (qobject_cast<const QAbstractScrollArea *>(w)) {
            // A text edit's box has no border at rest: its room alone.
            if (isBoxedTextEdit(w))
                return visualRect(opt->direction, opt->rect, opt->rect.marginsRemoved(QMargins(10, 7, 10, 7)));
            if (isTable(w))
                return opt->rect.adjusted(1, 1, -1, -1);
            if (isComboList(w))
                return opt->rect.adjusted(kComboListRoom, kComboListRoom, -kComboListRoom, -kComboListRoom);
            return opt->rect;
        }
        // The tip's border and room: 1 and 8 across, 1 and 4 down.
        if (w && w->inherits("QTipLabel"))
            return opt->rect.adjusted(kTipRoom, 5, -kTipRoom, -5);
        // A label box's contents are inset by its border, counted only with a valid colour, plus
        // padding, just as paintBox draws it.
        if (const auto box = lookOf<Box>(w, kLabelBox))
            return visualRect(opt->direction, opt->rect,
                              opt->rect.marginsRemoved(bordered(box->border.isValid() ? box->borderWidth : 0, box->padding)));
        break;
    case SE_TabBarTabText:
    case SE_TabBarTabLeftButton:
    case SE_TabBarTabRightButton:
        return QCommonStyle::subElementRect(element, opt, w);
    case SE_HeaderLabel:
        // Header labels are inset by the header's room, the same room CT_HeaderSection adds.
        return opt->rect.marginsRemoved(headerRoom());
    case SE_ProgressBarGroove:
    case SE_ProgressBarContents:
        return opt->rect;
    case SE_ProgressBarLabel:
        // An empty rect leaves no room for the progress text.
        return QRect();
    default:
        break;
    }
    return QProxyStyle::subElementRect(element, opt, w);
}

QRect AppStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *opt, SubControl sc,
                               const QWidget *w) const
{
    switch (control) {
    case CC_ScrollBar:
        if (auto *sb = qstyleoption_cast<const QStyleOptionSlider *>(opt)) {
            const BarLook look = barLookOf(w, sb->orientation);
            // The groove is the bar inset by the look's margin; there are no arrow buttons.
            const QRect groove = opt->rect.adjusted(look.margin, look.margin, -look.margin, -look.margin);
            const bool horizontal = sb->orientation == Qt::Horizontal;
            switch (sc) {
            case SC_ScrollBarGroove:
                return groove;
            case SC_ScrollBarAddPage:
            case SC_ScrollBarSubPage:
            case SC_ScrollBarSlider: {
                // The handle's length is the page's share of range plus page, raised to minLength
                // and capped at the groove. Example: range 900, page step 100 and a 200 px groove
                // give 100*200/1000 = 20, raised to the default minimum 24. The qint64 keeps
                // pageStep times maxlen from overflowing.
                const int maxlen = horizontal ? groove.width() : groove.height();
                int sliderlen = maxlen;
                if (sb->maximum != sb->minimum) {
                    const uint range = uint(sb->maximum - sb->minimum);
                    sliderlen = int((qint64(sb->pageStep) * maxlen) / (range + sb->pageStep));
                    if (sliderlen < look.minLength || range > INT_MAX / 2)
                        sliderlen = look.minLength;
                    sliderlen = std::min(sliderlen, maxlen);
                }
                // sliderPositionFromValue maps the slider position into the free track, maxlen -
                // sliderlen, and takes upsideDown into account.
                const int start = (horizontal ? groove.left() : groove.top()) +
                                  sliderPositionFromValue(sb->minimum, sb->maximum, sb->sliderPosition,
                                                          maxlen - sliderlen, sb->upsideDown);
                const QRect slider = horizontal ? QRect(start, groove.top(), sliderlen, groove.height())
                                                : QRect(groove.left(), start, groove.width(), sliderlen);
                // Right to left, a horizontal bar runs from the right.
                if (sc == SC_ScrollBarSlider)
                    return visualRect(sb->direction, sb->rect, slider);
                // The sub page runs from the groove's start to the handle and the add page from
                // the handle to the groove's end, both mirrored like the handle.
                if (sc == SC_ScrollBarSubPage)
                    return visualRect(sb->direction, sb->rect,
                                      QRect(groove.topLeft(), horizontal ? slider.bottomLeft() : slider.topRight()));
                return visualRect(sb->direction, sb->rect,
                                  QRect(horizontal ? slider.topRight() : slider.bottomLeft(), groove.bottomRight()));
            }
            case SC_ScrollBarAddLine:
                // The add and sub line rects are zero-size and lie just past the groove's ends, so
                // there are no arrow buttons to hit.
                return QRect(groove.bottomRight() + QPoint(1, 1), QSize(0, 0));
            case SC_ScrollBarSubLine:
                return QRect(horizontal ? groove.topLeft() : groove.topRight() + QPoint(1, 0), QSize(0, 0));
            default:
                return QRect();
            }
        }
        break;
    case CC_ComboBox:
        if (auto *cb = qstyleoption_cast<const QStyleOptionComboBox *>(opt)) {
            // The arrow is 26 px wide at the box's end inside its 1 px border, aligned for the
            // direction.
            const QRect padded = opt->rect.adjusted(1, 1, -1, -1);
            const QRect arrow = alignedRect(opt->direction, Qt::AlignRight | Qt::AlignTop,
                                            QSize(kDropDownWidth, padded.height()), padded);
            switch (sc) {
            case SC_ComboBoxFrame:
                return opt->rect;
            case SC_ComboBoxEditField: {
                const QRect r = opt->rect.marginsRemoved(comboRoom());
                // The field is comboRoom's inset minus the arrow's width, mirrored within itself
                // for right to left.
                return visualRect(opt->direction, r, r.adjusted(0, 0, -kDropDownWidth, 0));
            }
            case SC_ComboBoxArrow:
                return arrow;
            default:
                Q_UNUSED(cb);
                break;
            }
        }
        break;
    case CC_SpinBox:
        if (auto *spin = qstyleoption_cast<const QStyleOptionSpinBox *>(opt)) {
            const QRect padded = opt->rect.adjusted(1, 1, -1, -1);
            const int half = padded.height() / 2;
            // With NoButtons the field keeps the full width and both button rects are empty.
            const bool noButtons = spin->buttonSymbols == QAbstractSpinBox::NoButtons;
            switch (sc) {
            case SC_SpinBoxFrame:
                return opt->rect;
            case SC_SpinBoxEditField: {
                QRect r = opt->rect.marginsRemoved(inputRoom());
                if (!noButtons)
                    r.setRight(r.right() - 18);
                return visualRect(opt->direction, opt->rect, r);
            }
            case SC_SpinBoxUp:
                if (noButtons)
                    return QRect();
                return visualRect(opt->direction, opt->rect,
                                  QRect(padded.right() - 18 + 1, padded.top(), 18, half));
            case SC_SpinBoxDown:
                if (noButtons)
                    return QRect();
                return visualRect(opt->direction, opt->rect,
                                  QRect(padded.right() - 18 + 1, padded.top() + half, 18, padded.height() - half));
            default:
                break;
            }
        }
        break;
    default:
        break;
    }
    return QProxyStyle::subControlRect(control, opt, sc, w);
}

void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *opt, QPainter *p, const QWidget *w) const
{
    const AppTheme::Data &t = theme();
    switch (element) {
    case PE_PanelLineEdit: {
        if (isEmbeddedEdit(w) || isFramelessEdit(w))
            return;
        auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(opt);
        // A frame option with no line width and no widget draws nothing.
        if (frame && frame->lineWidth <= 0 && !w)
            return;
        const bool focused = opt->state & State_HasFocus;
        // A widget's InputLook replaces the theme's box. Its focus border is used only when valid,
        // and its border width stays the same with focus.
        if (const auto look = lookOf<InputLook>(w, kInputLook)) {
            QColor border = look->box.border;
            if (focused && look->focusBorder.isValid())
                border = look->focusBorder;
            paintFrame(p, opt->rect, look->box.fill, uniform(border, look->box.borderWidth, look->box.radius));
            return;
        }
        const InputBox box = inputBox(focused);
        paintFrame(p, opt->rect, box.fill, box.frame);
        return;
    }
    case PE_FrameLineEdit:
        // Nothing here; PE_PanelLineEdit already drew the border.
        return;
    case PE_Frame:
        // Scroll areas draw their boxes in PE_Widget instead.
        if (qobject_cast<const QAbstractScrollArea *>(w))
            return;
        break;
    case PE_Widget: {
        if (!w)
            return;
        // Order: label box, card role, role fill, table, boxed text edit, combo list, dialog. The
        // first match paints, and any other widget gets nothing.
        if (const auto box = lookOf<Box>(w, kLabelBox)) {
            paintBox(p, opt->rect, *box);
            return;
        }
        const QString role = roleOf(w);
        if (role == QLatin1String("card")) {
            paintFrame(p, opt->rect, t.card, uniform(t.cardBorder, 1, t.cardRadius));
            return;
        }
        if (const QColor fill = roleFill(role); fill.isValid()) {
            p->fillRect(opt->rect, fill);
            return;
        }
        if (isTable(w)) {
            QColor fill = t.tableRow.isValid() ? t.tableRow : t.card;
            if (const QWidget *calendar = calendarOf(w))
                fill = calendarLookOf(calendar).days;
            auto *area = static_cast<const QAbstractScrollArea *>(w);
            QRect border = opt->rect;
            // Only visible scroll bars shorten the border, and the shortening is mirrored for
            // right to left.
            const int vbar = area->verticalScrollBar()->isVisible() ? area->verticalScrollBar()->width() : 0;
            const int hbar = area->horizontalScrollBar()->isVisible() ? area->horizontalScrollBar()->height() : 0;
            border = visualRect(opt->direction, border, border.adjusted(0, 0, -vbar, -hbar));
            // The fill follows the border's middle even where scroll bars cut the border short.
            paintFrame(p, opt->rect, fill, uniform(QColor(), 1, 6));
            paintFrame(p, border, QBrush(), uniform(t.cardBorder, 1, 6));
            return;
        }
        if (isBoxedTextEdit(w)) {
            // Text edits have no border but while focused.
            const bool focused = opt->state & State_HasFocus;
            // At rest a width-0 frame still carries inputRadius, so the fill keeps its rounded
            // corners.
            const Frame frame = focused ? inputBox(true).frame : uniform(QColor(), 0, t.inputRadius);
            paintFrame(p, opt->rect, t.inputFill, frame);
            return;
        }
        if (isComboList(w)) {
            paintFrame(p, opt->rect, comboListFill(w), uniform(t.inputBorder, 1, 0));
            return;
        }
        if (qobject_cast<const QDialog *>(w)) {
            p->fillRect(opt->rect, t.card);
            return;
        }
        return;
    }
    case PE_IndicatorCheckBox: {
        // On: primary fill and border with a black check glyph inside the 2 px border. Off: only
        // the input-colour border.
        const bool on = opt->state & State_On;
        const QColor border = on ? t.primary : t.inputBorder;
        paintFrame(p, opt->rect, on ? QBrush(t.primary) : QBrush(), uniform(border, kIndicatorBorder, 4));
        if (on)
            paintGlyph(p, opt->rect.adjusted(kIndicatorBorder, kIndicatorBorder, -kIndicatorBorder, -kIndicatorBorder),
                       QStringLiteral("check"), Qt::black, 16);
        return;
    }
    case PE_IndicatorRadioButton: {
        const bool on = opt->state & State_On;
        const QColor border = on ? t.primary : t.inputBorder;
        QBrush fill;
        if (on) {
            // A gold dot, as wide as a little more than half the indicator.
            QRadialGradient dot(0.5, 0.5, 0.5, 0.5, 0.5);
            dot.setCoordinateMode(QGradient::ObjectBoundingMode);
            dot.setColorAt(0, t.primary);
            dot.setColorAt(0.55, t.primary);
            dot.setColorAt(0.6, Qt::transparent);
            fill = QBrush(dot);
        }
        paintFrame(p, opt->rect, fill, uniform(border, kIndicatorBorder, 10));
        return;
    }
    case PE_PanelTipLabel:
        // Twice over, as the tips have always been drawn: the corners a little stronger.
        paintFrame(p, opt->rect, t.card, uniform(t.inputBorder, 1, 4));
        paintFrame(p, opt->rect, t.card, uniform(t.inputBorder, 1, 4));
        return;
    case PE_PanelMenu:
        // The combo box's popup container goes on to the base style.
        if (w && w->inherits("QComboBoxPrivateContainer"))
            break;
        paintFrame(p, opt->rect, t.card, uniform(t.inputBorder, kMenuPanel, 6));
        return;
    case PE_FrameMenu:
        return;
    case PE_FrameFocusRect:
        // Buttons, tabs, check boxes and radio buttons draw the ring themselves; the current
        // item of a list, a table or a calendar takes it while the keyboard moves the focus.
        if (qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QTabBar *>(w))
            return;
        // Only while the window's focus was last moved by the keyboard.
        if (w && w->window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
            auto *focus = qstyleoption_cast<const QStyleOptionFocusRect *>(opt);
            tk::paintFocusRing(*p, opt->rect, 4, focus ? focus->backgroundColor : QColor());
        }
        return;
    case PE_FrameTabBarBase:
        // The base style's line, under a bar that keeps its own background (or none).
        if (auto *base = qstyleoption_cast<const QStyleOptionTabBarBase *>(opt)) {
            // The line gets the bar fill as Window, or transparent, so the base style paints
            // nothing over the bar's own background.
            QStyleOptionTabBarBase line(*base);
            const QColor fill = tabLookOf(w).barFill;
            line.palette.setColor(QPalette::Window, fill.isValid() ? fill : QColor(Qt::transparent));
            QProxyStyle::drawPrimitive(element, &line, p, w);
        }
        return;
    case PE_FrameTabWidget:
        return;
    case PE_IndicatorProgressChunk:
        return;
    case PE_PanelScrollAreaCorner:
        return;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, opt, p, w);
}

void AppStyle::drawControl(ControlElement element, const QStyleOption *opt, QPainter *p, const QWidget *w) const
{
    const AppTheme::Data &t = theme();
    switch (element) {
    case CE_PushButton:
        // QCommonStyle draws the bevel and the label through this style's own cases, and then the
        // focus ring goes on top.
        QCommonStyle::drawControl(element, opt, p, w);
        paintButtonFocus(p, opt, w);
        return;
    case CE_PushButtonBevel:
        if (auto *btn = qstyleoption_cast<const QStyleOptionButton *>(opt)) {
            const ButtonBox b = buttonBox(btn, w);
            paintFrame(p, opt->rect, b.fill.isValid() ? QBrush(b.fill) : QBrush(), b.frame);
        }
        return;
    case CE_PushButtonLabel:
        if (auto *btn = qstyleoption_cast<const QStyleOptionButton *>(opt)) {
            const ButtonBox b = buttonBox(btn, w);
            QStyleOptionButton label(*btn);
            label.palette.setColor(QPalette::ButtonText, b.text);
            label.palette.setColor(QPalette::WindowText, b.text);
            label.palette.setColor(QPalette::Text, b.text);
            // A start-aligned button without an icon draws its text at the left of the contents
            // rect that QCommonStyle passes in, in the look's text colour.
            if (b.alignStart && btn->icon.isNull()) {
                uint flags = Qt::TextShowMnemonic | Qt::AlignVCenter | Qt::AlignLeft;
                if (!proxy()->styleHint(SH_UnderlineShortcut, btn, w))
                    flags |= Qt::TextHideMnemonic;
                proxy()->drawItemText(p, btn->rect, int(flags), label.palette, btn->state & State_Enabled, btn->text,
                                      QPalette::ButtonText);
                return;
            }
            label.state &= ~(State_On | State_Sunken);
            QCommonStyle::drawControl(element, &label, p, w);
        }
        return;
    case CE_CheckBox:
    case CE_RadioButton:
        QCommonStyle::drawControl(element, opt, p, w);
        paintIndicatorFocus(p, opt, w, element == CE_RadioButton);
        return;
    case CE_CheckBoxLabel:
    case CE_RadioButtonLabel:
        if (auto *btn = qstyleoption_cast<const QStyleOptionButton *>(opt)) {
            QStyleOptionButton label(*btn);
            label.palette.setColor(QPalette::WindowText, t.bodyText);
            label.palette.setColor(QPalette::ButtonText, t.bodyText);
            QCommonStyle::drawControl(element, &label, p, w);
        }
        return;
    case CE_TabBarTab:
        QCommonStyle::drawControl(element, opt, p, w);
        paintTabFocus(p, opt, w);
        return;
    case CE_TabBarTabShape:
        if (auto *tab = qstyleoption_cast<const QStyleOptionTab *>(opt)) {
            const TabLook look = tabLookOf(w);
            // The focus fill replaces the tab fill only when valid. The 2 px underline takes the
            // selected text colour on the selected tab and is transparent elsewhere.
            QColor fill = look.tabFill;
            if ((tab->state & State_HasFocus) && look.focusFill.isValid())
                fill = look.focusFill;
            const QColor line = (tab->state & State_Selected) ? look.selectedText : QColor(Qt::transparent);
            Frame f;
            f.widths = {0, 0, 0, kTabUnderline};
            f.color = line;
            paintFrame(p, opt->rect, fill.isValid() ? QBrush(fill) : QBrush(), f);
        }
        return;
    case CE_TabBarTabLabel:
        if (auto *tab = qstyleoption_cast<const QStyleOptionTab *>(opt)) {
            const TabLook look = tabLookOf(w);
            QColor color = look.text;
            // Colour priority, with the last one winning: hover, then selected, then focus.
            if ((tab->state & State_MouseOver) && (tab->state & State_Enabled) && look.hoverText.isValid())
                color = look.hoverText;
            if (tab->state & State_Selected)
                color = look.selectedText;
            if ((tab->state & State_HasFocus) && look.focusText.isValid())
                color = look.focusText;
            QStyleOptionTab label(*tab);
            label.palette.setColor(QPalette::WindowText, color);
            label.palette.setColor(QPalette::ButtonText, color);
            // The label is drawn inside tabRoom in the semi-bold tab font, the font
            // sizeFromContents measured with, and then the painter's font is put back.
            label.rect = tab->rect.marginsRemoved(tabRoom(look));
            const QFont old = p->font();
            p->setFont(tabFont(p->font(), look));
            QCommonStyle::drawControl(element, &label, p, w);
            p->setFont(old);
        }
        return;
    case CE_Header:
        QCommonStyle::drawControl(element, opt, p, w);
        return;
    case CE_HeaderSection: {
        Frame f;
        // The corner button of a table has the heading's fill alone.
        if (!(w && w->inherits("QTableCornerButton"))) {
            f.widths = {0, 0, 0, 1};
            f.color = t.cardBorder;
        }
        paintFrame(p, opt->rect, headingFill(), f);
        return;
    }
    case CE_HeaderLabel:
        if (auto *hdr = qstyleoption_cast<const QStyleOptionHeader *>(opt)) {
            QStyleOptionHeader label(*hdr);
            label.palette.setColor(QPalette::ButtonText, headingText());
            label.palette.setColor(QPalette::WindowText, headingText());
            label.palette.setColor(QPalette::Text, headingText());
            const QFont old = p->font();
            QFont f = p->font();
            f.setWeight(QFont::Bold);
            p->setFont(f);
            // The base style draws the text, bold and in the heading colour.
            QProxyStyle::drawControl(element, &label, p, w);
            p->setFont(old);
        }
        return;
    case CE_HeaderEmptyArea:
        return;
    case CE_ShapedFrame:
        // Scroll areas draw no frame here; labels draw the base frame and then their focus ring.
        if (qobject_cast<const QAbstractScrollArea *>(w))
            return;
        if (qobject_cast<const QLabel *>(w)) {
            QProxyStyle::drawControl(element, opt, p, w);
            paintLabelFocus(p, opt, w);
            return;
        }
        break;
    case CE_ScrollBarAddLine:
    case CE_ScrollBarSubLine:
    case CE_ScrollBarAddPage:
    case CE_ScrollBarSubPage:
    case CE_ScrollBarFirst:
    case CE_ScrollBarLast:
        return;
    case CE_ScrollBarSlider:
        if (auto *sb = qstyleoption_cast<const QStyleOptionSlider *>(opt)) {
            const BarLook look = barLookOf(w, sb->orientation);
            // The handle takes the active colour only while enabled and hovered or pressed on the
            // slider itself.
            const bool active = (sb->state & State_Enabled) && (sb->activeSubControls & SC_ScrollBarSlider) &&
                                (sb->state & (State_MouseOver | State_Sunken));
            paintFrame(p, opt->rect.marginsRemoved(look.handleMargin), active ? look.handleActive : look.handle,
                       uniform(QColor(), 0, 3));
        }
        return;
    case CE_ComboBoxLabel:
        if (auto *cb = qstyleoption_cast<const QStyleOptionComboBox *>(opt)) {
            // Clipped to the same edit field SC_ComboBoxEditField gives. An icon takes its width
            // plus 6 px from the text's start, on the side the direction gives.
            QRect edit = subControlRect(CC_ComboBox, cb, SC_ComboBoxEditField, w);
            p->save();
            p->setClipRect(edit);
            if (!cb->currentIcon.isNull()) {
                const QIcon::Mode mode = cb->state & State_Enabled ? QIcon::Normal : QIcon::Disabled;
                const QPixmap pixmap = cb->currentIcon.pixmap(cb->iconSize, mode);
                QRect iconRect(edit);
                iconRect.setWidth(cb->iconSize.width());
                iconRect = alignedRect(cb->direction, Qt::AlignLeft | Qt::AlignVCenter, iconRect.size(), edit);
                drawItemPixmap(p, iconRect, Qt::AlignCenter, pixmap);
                edit.translate(cb->direction == Qt::RightToLeft ? -6 - cb->iconSize.width() : cb->iconSize.width() + 6,
                               0);
            }
            // Editable boxes draw no label here; their line edit shows the text.
            if (!cb->currentText.isEmpty() && !cb->editable) {
                QPalette pal(cb->palette);
                pal.setColor(QPalette::Text, t.bodyText);
                proxy()->drawItemText(p, edit, Qt::AlignLeft | Qt::AlignVCenter, pal, cb->state & State_Enabled,
                                      cb->currentText, QPalette::Text);
            }
            p->restore();
        }
        return;
    case CE_MenuItem:
        if (qobject_cast<const QComboBox *>(w)) {
            if (auto *mi = qstyleoption_cast<const QStyleOptionMenuItem *>(opt))
                paintComboEntry(p, mi);
            return;
        }
        if (auto *mi = qstyleoption_cast<const QStyleOptionMenuItem *>(opt)) {
            if (mi->menuItemType == QStyleOptionMenuItem::Separator) {
                p->fillRect(opt->rect.adjusted(8, 4, -8, -4), t.inputBorder);
                return;
            }
            if (mi->menuItemType == QStyleOptionMenuItem::EmptyArea)
                return;
            const bool selected = (mi->state & State_Selected) && (mi->state & State_Enabled);
            if (selected)
                paintFrame(p, opt->rect, goldTint(), uniform(QColor(), 0, 4));
            p->save();
            p->setPen(mi->state & State_Enabled ? t.bodyText : t.hint);
            // Mnemonics are underlined only when the style hint asks for it.
            int flags = Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextDontClip | Qt::TextSingleLine;
            if (!styleHint(SH_UnderlineShortcut, mi, w))
                flags |= Qt::TextHideMnemonic;
            paintMenuItemTexts(p, mi, flags);
            p->restore();
        }
        return;
    case CE_MenuEmptyArea:
        return;
    case CE_ProgressBar:
        if (auto *pb = qstyleoption_cast<const QStyleOptionProgressBar *>(opt)) {
            const QRect r = pb->rect;
            paintFrame(p, r, t.inputFill, uniform(QColor(), 0, 3));
            const bool indeterminate = pb->minimum == pb->maximum;
            // Example: min 0, max 200 and progress 50 give a ratio of 0.25, so a 120 px bar fills
            // 30 px. Equal min and max fill half the bar.
            const qreal ratio = indeterminate ? 0.5 : qreal(pb->progress - pb->minimum) / (pb->maximum - pb->minimum);
            const bool vertical = !(pb->state & State_Horizontal);
            if (vertical) {
                const int h = int(r.height() * ratio);
                paintFrame(p, QRect(r.left(), r.bottom() - h + 1, r.width(), h), t.primary, uniform(QColor(), 0, 3));
            } else {
                const int width = int(r.width() * ratio);
                // The chunk grows from the right when exactly one of right-to-left and inverted
                // appearance holds.
                const bool reverse = (pb->direction == Qt::RightToLeft) != pb->invertedAppearance;
                const QRect chunk = reverse ? QRect(r.right() - width + 1, r.top(), width, r.height())
                                            : QRect(r.left(), r.top(), width, r.height());
                paintFrame(p, chunk, t.primary, uniform(QColor(), 0, 3));
            }
        }
        return;
    case CE_Splitter:
        p->fillRect(opt->rect, t.cardBorder);
        return;
    case CE_ToolButtonLabel:
        break;
    default:
        break;
    }
    QProxyStyle::drawControl(element, opt, p, w);
}

void AppStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *opt, QPainter *p,
                                  const QWidget *w) const
{
    const AppTheme::Data &t = theme();
    switch (control) {
    case CC_ScrollBar:
        // QCommonStyle draws the groove, pages and slider through this style's cases, and of these
        // only the slider paints anything.
        QCommonStyle::drawComplexControl(control, opt, p, w);
        return;
    case CC_ComboBox:
        if (auto *cb = qstyleoption_cast<const QStyleOptionComboBox *>(opt)) {
            const bool focused = cb->state & State_HasFocus;
            // The border turns primary on focus but stays 1 px wide.
            paintFrame(p, opt->rect, t.inputFill, uniform(focused ? t.primary : t.inputBorder, 1, t.inputRadius));
            if (cb->subControls & SC_ComboBoxArrow) {
                const QRect drop = subControlRect(CC_ComboBox, cb, SC_ComboBoxArrow, w);
                const QRect arrow = alignedRect(cb->direction, Qt::AlignCenter, QSize(20, 20), drop);
                paintGlyph(p, arrow, QStringLiteral("arrow_drop_down"), t.bodyText, 20);
            }
        }
        return;
    case CC_SpinBox:
        if (auto *spin = qstyleoption_cast<const QStyleOptionSpinBox *>(opt)) {
            const InputBox box = inputBox(spin->state & State_HasFocus);
            paintFrame(p, opt->rect, box.fill, box.frame);
            if (spin->buttonSymbols != QAbstractSpinBox::NoButtons) {
                const QRect up = subControlRect(CC_SpinBox, spin, SC_SpinBoxUp, w);
                const QRect down = subControlRect(CC_SpinBox, spin, SC_SpinBoxDown, w);
                // The arrow glyphs are rendered at 20 px and painted into 14 px squares centred in
                // each button.
                paintGlyph(p, alignedRect(spin->direction, Qt::AlignCenter, QSize(14, 14), up),
                           QStringLiteral("arrow_drop_up"), t.bodyText, 20);
                paintGlyph(p, alignedRect(spin->direction, Qt::AlignCenter, QSize(14, 14), down),
                           QStringLiteral("arrow_drop_down"), t.bodyText, 20);
            }
        }
        return;
    case CC_ToolButton:
        // Bottom-navigation buttons draw only their label, coloured by checked state, with no
        // bevel.
        if (auto *tool = qstyleoption_cast<const QStyleOptionToolButton *>(opt); tool && inBottomNav(w)) {
            QStyleOptionToolButton label(*tool);
            const QColor color = (tool->state & State_On) ? t.bottomNavSelected : t.bottomNavUnselected;
            label.palette.setColor(QPalette::ButtonText, color);
            label.rect = subControlRect(control, tool, SC_ToolButton, w);
            drawControl(CE_ToolButtonLabel, &label, p, w);
            return;
        }
        if (auto *tool = qstyleoption_cast<const QStyleOptionToolButton *>(opt); tool && calendarOf(w)) {
            // The month and year buttons: gold text on the bar, a small arrow by the month.
            QStyleOptionToolButton label(*tool);
            label.palette.setColor(QPalette::ButtonText, t.primary);
            // Month and year buttons draw their label inside the look's padding, shortened by the
            // arrow's reach, with a 13 px arrow in the bottom end corner.
            label.rect = tool->rect.marginsRemoved(calendarLookOf(calendarOf(w)).buttonPadding);
            if (hasCalendarArrow(tool)) {
                const int reach = calendarArrowReach(calendarOf(w));
                label.rect = QStyle::visualRect(tool->direction, tool->rect, label.rect.adjusted(0, 0, -reach, 0));
            }
            QCommonStyle::drawControl(CE_ToolButtonLabel, &label, p, w);
            if (hasCalendarArrow(tool)) {
                QStyleOptionToolButton arrow(*tool);
                arrow.rect = alignedRect(tool->direction, Qt::AlignRight | Qt::AlignBottom,
                                         QSize(kCalendarArrow, kCalendarArrow), tool->rect);
                arrow.palette.setColor(QPalette::ButtonText, t.primary);
                arrow.palette.setColor(QPalette::WindowText, t.primary);
                QProxyStyle::drawPrimitive(PE_IndicatorArrowDown, &arrow, p, w);
            }
            return;
        }
        break;
    default:
        break;
    }
    QProxyStyle::drawComplexControl(control, opt, p, w);
}

void AppStyle::drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette, bool enabled,
                            const QString &text, QPalette::ColorRole textRole) const
{
    // placedByLabel puts the label's own side into the flags before tk::bidi::ownDirection works
    // out the direction flags. When a label is being painted, its composed text is what gets
    // drawn.
    const int own = tk::bidi::ownDirection(placedByLabel(painter, flags), text, painter->layoutDirection());
    const QLabel *label = labelPainted(painter);
    const QString drawn = tk::bidi::shown(label ? tk::bidi::composedText(label, text) : text,
                                          own & Qt::TextForceRightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    QProxyStyle::drawItemText(painter, rect, own, palette, enabled, drawn, textRole);
}
