/*
 * Measures and paints one task row without child widgets: Texts::of turns a Task into the strings,
 * colour and sub-task flag a card shows, layOut places them at a given width, and paint draws
 * them, mirroring each rect for right-to-left. heightForWidth, accessibleText and paint all go
 * through textsOf, which uses the Texts the list keeps when there are some and otherwise builds
 * them from the task on each call. cleanedDescription strips tags and runs of blanks and caps the
 * length, and the wrapped description lines are cached inside Texts per width and direction. tap
 * opens the details bottom sheet unless the card was given its own onTap.
 */
#include "view/screens/task/task_card.h"

#include "core/theme/app_theme.h"
#include "core/utils/color_resources.h"
#include "tk/bidi.h"
#include "tk/translations.h"
#include "tk/widgets/elided_label.h"
#include "tk/widgets/focus_ring.h"
#include "tk/widgets/icons.h"
#include "view/components/bottom_sheet/custom_bottom_sheet.h"
#include "view/components/look.h"
#include "view/components/record_card.h"
#include "view/screens/task/task_details_bottom_sheet.h"
#include "view/screens/task/task_look.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QStyle>
#include <algorithm>

namespace {

constexpr int kPadX = 14;
constexpr int kPadY = 12;
constexpr int kTitleSize = 14;
constexpr int kSmallSize = 11;
constexpr int kIconSize = 14;
constexpr int kPillPadX = 8;
constexpr int kPillPadY = 3;
constexpr int kDescriptionGap = 8;
constexpr int kDividerSpace = 10;
constexpr int kDescriptionLines = 2;
// A card shows two lines of the description: only its first part is read, so that a description
// of megabytes costs what a short one does. Two lines at the widest card hold a few hundred
// characters.
constexpr qsizetype kDescriptionRead = 16 * 1024;
constexpr qsizetype kDescriptionKept = 2048;

QFont titleFont()
{
    return AppTheme::font(kTitleSize, QFont::Bold);
}
QFont smallFont(QFont::Weight weight = QFont::Normal)
{
    return AppTheme::font(kSmallSize, weight);
}

// Where the parts of a card go at a width, left to right; painting mirrors it, and the sides of
// its texts, for right-to-left.
struct Geometry {
    // Every rect below is laid out left to right from x = 0; paint mirrors them when the direction
    // is right-to-left.
    int height = 0;
    QRect title;     // the title text (after the sub-task arrow when there is one)
    QRect arrow;     // empty unless a sub-task
    QRect pill;      // the status pill's outline
    QRect description;
    QStringList descriptionLines;
    int dividerY = 0;
    QRect footer;    // the assignee and deadline row
};

Geometry layOut(const TaskCard::Texts &texts, int width)
{
    // Heights stack down from kPadY: the title row, then 8 plus the description lines, then 10 + 1
    // + 10 around the divider, then the footer and kPadY. For example, a 20-high title row, no
    // description and a 14-high footer give 12 + 20 + 21 + 14 + 12 = 79.
    Geometry g;
    const QFontMetrics titleMetrics(titleFont());
    const QFontMetrics pillMetrics(smallFont(QFont::Bold));
    const QFontMetrics smallMetrics(smallFont());
    const int left = TaskCard::edgeWidth + kPadX;
    const int right = width - kPadX;
    int y = kPadY;

    const QString &status = texts.status;
    // An empty status still gets a pill 16 wide, made of its padding alone.
    const int pillWidth = status.isEmpty() ? 2 * kPillPadX : pillMetrics.horizontalAdvance(status) + 2 * kPillPadX;
    const int pillHeight = pillMetrics.height() + 2 * kPillPadY;
    const int rowHeight = std::max(titleMetrics.height(), pillHeight);
    // The pill sits against the right padding, centred in the row, which is as tall as the taller
    // of the title and the pill.
    g.pill = QRect(right - pillWidth, y + (rowHeight - pillHeight) / 2, pillWidth, pillHeight);
    int titleLeft = left;
    if (texts.subTask) {
        // The arrow takes the start of the row, and the title starts 18 (14 + 4) later.
        g.arrow = QRect(left, y + (rowHeight - kIconSize) / 2, kIconSize, kIconSize);
        titleLeft += kIconSize + 4;
    }
    // The title stops 10 short of the pill and is clamped to width 0 on a card too narrow for
    // both.
    g.title = QRect(titleLeft, y, std::max(0, g.pill.left() - 10 - titleLeft), rowHeight);
    y += rowHeight;

    if (!texts.description.isEmpty()) {
        y += kDescriptionGap;
        // The description wraps to the content width in its own text direction, at most
        // kDescriptionLines lines, so its height is that line count times the line spacing.
        g.descriptionLines = texts.lines(right - left, tk::bidi::directionOf(texts.description));
        const int h = int(g.descriptionLines.size()) * smallMetrics.lineSpacing();
        g.description = QRect(left, y, right - left, h);
        y += h;
    }

    y += kDividerSpace;
    g.dividerY = y;
    y += 1 + kDividerSpace;

    const int footerHeight = std::max(kIconSize, smallMetrics.height());
    g.footer = QRect(left, y, right - left, footerHeight);
    y += footerHeight + kPadY;
    g.height = y;
    return g;
}

QRect mirrored(const QRect &r, int width, bool rtl)
{
    // For example, at width 300 a rect from x 20 to 69 becomes one from x 230 to 279, 20 in from
    // the right edge.
    return rtl ? QRect(width - r.right() - 1, r.top(), r.width(), r.height()) : r;
}

} // namespace

TaskCard::TaskCard(TaskRef task, std::function<void()> onUpdated, bool isSelected, std::function<void()> onTap)
    : task(std::move(task)), onUpdated(std::move(onUpdated)), isSelected(isSelected), onTap(std::move(onTap))
{
}

void TaskCard::tap() const
{
    // A given onTap replaces the details sheet entirely.
    if (onTap) {
        onTap();
        return;
    }
    // With neither onTap nor a task, a tap does nothing.
    if (!task)
        return;
    (new CustomBottomSheet(new TaskDetailsBottomSheet(task, onUpdated)))->customBottomSheet();
}

QString TaskCard::cleanedDescription(const QString &description)
{
    // White space of any script: a non-breaking or an em space between two words is a blank too.
    static const QRegularExpression space(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    // Set when characters are left unread, which later forces the ellipsis.
    const bool longer = description.size() > kDescriptionRead;
    const QStringView read = QStringView(description).first(std::min(description.size(), kDescriptionRead));
    // A tag runs from a "<" to the first ">" after it; a "<" with no ">" after it is text.
    QString text;
    text.reserve(read.size());
    // Each tag is replaced by a space, so the words on either side of it stay apart: "a<br>b"
    // becomes "a b".
    for (qsizetype at = 0; at < read.size();) {
        const qsizetype open = read.indexOf(u'<', at);
        const qsizetype close = open < 0 ? -1 : read.indexOf(u'>', open + 1);
        if (close < 0) {
            // A tag that goes on past what is read is left out with what follows.
            text += longer && open >= 0 ? read.sliced(at, open - at) : read.sliced(at);
            break;
        }
        text += read.sliced(at, open - at);
        text += QLatin1Char(' ');
        at = close + 1;
    }
    // Only the &nbsp; entity is turned into a blank; any other entity stays as written.
    text.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    text.replace(space, QStringLiteral(" "));
    text = text.trimmed();
    // A text read in full and no longer than kDescriptionKept comes back without an ellipsis.
    if (!longer && text.size() <= kDescriptionKept)
        return text;
    qsizetype kept = std::min(text.size(), kDescriptionKept);
    // A cut just after a high surrogate would split a pair, so it moves back one and keeps 2047
    // characters.
    if (kept > 0 && text[kept - 1].isHighSurrogate())
        --kept;
    text.truncate(kept);
    // The ellipsis is added whenever characters were left unread, even when the cleaned text is
    // shorter than kDescriptionKept.
    return text + QChar(0x2026);
}

QString TaskCard::titleText(const Task &task)
{
    // Only a missing title becomes "Untitled Task"; a present but empty one stays empty.
    return task.title.value_or(QStringLiteral("Untitled Task"));
}

QString TaskCard::statusText(const Task &task)
{
    // With no status title the status is empty, and the card draws an empty pill.
    return task.statusTitle ? tk::tr(StatusLabel::capitalizeWords(*task.statusTitle)) : QString();
}

QString TaskCard::assigneeText(const Task &task)
{
    // A missing or empty assignee both show as "Unassigned".
    return task.assignedToUser && !task.assignedToUser->isEmpty() ? *task.assignedToUser
                                                                  : QStringLiteral("Unassigned");
}

QColor TaskCard::statusColor(const Task &task)
{
    // A task with no status id takes the colour of status "1".
    return ColorResources::taskStatusColor(task.statusId.value_or(QStringLiteral("1")));
}

bool TaskCard::isSubTask(const Task &task)
{
    // A missing parent id and "0" both mean a top-level task.
    return task.parentTaskId.value_or(QStringLiteral("0")) != QLatin1String("0");
}

TaskCard::Texts TaskCard::Texts::of(const Task &task)
{
    Texts texts;
    texts.title = titleText(task);
    texts.status = statusText(task);
    texts.description = cleanedDescription(task.description.value_or(QString()));
    texts.assignee = assigneeText(task);
    texts.deadline = task.deadline.value_or(QString());
    texts.color = statusColor(task);
    texts.subTask = isSubTask(task);
    // The spoken text joins the title, the status, the description, the assignee and the deadline
    // with ", ", leaving out an empty status, description or deadline; the assignee is always
    // there.
    QStringList parts{texts.title};
    if (!texts.status.isEmpty())
        parts << texts.status;
    if (!texts.description.isEmpty())
        parts << texts.description;
    parts << texts.assignee;
    if (!texts.deadline.isEmpty())
        parts << texts.deadline;
    texts.accessibleText = parts.join(QStringLiteral(", "));
    return texts;
}

const QStringList &TaskCard::Texts::lines(int width, Qt::LayoutDirection direction) const
{
    // Slot 0 caches left-to-right lines and slot 1 right-to-left ones; a slot is laid out again
    // only when asked for a different width.
    const int at = direction == Qt::RightToLeft ? 1 : 0;
    if (m_linesWidth[at] != width) {
        m_lines[at] = tk::ElidedLabel::layoutLines(description, smallFont(), width, kDescriptionLines, direction).texts;
        m_linesWidth[at] = width;
    }
    return m_lines[at];
}

namespace {

// The card's texts: those the list keeps, or made now.
std::shared_ptr<const TaskCard::Texts> textsOf(const TaskCard &card)
{
    // Without kept texts, each call builds and cleans them afresh, so heightForWidth and paint
    // each redo that work.
    if (card.texts)
        return card.texts;
    return card.task ? std::make_shared<const TaskCard::Texts>(TaskCard::Texts::of(*card.task)) : nullptr;
}

} // namespace

int TaskCard::heightForWidth(int width) const
{
    const auto shown = textsOf(*this);
    // A card with no texts and no task takes no height.
    return shown ? layOut(*shown, width).height : 0;
}

QString TaskCard::accessibleText() const
{
    const auto shown = textsOf(*this);
    return shown ? shown->accessibleText : QString();
}

void TaskCard::paint(QPainter &p, const QRect &rect, const PaintState &state) const
{
    const auto shown = textsOf(*this);
    if (!shown)
        return;
    const Texts &t = *shown;
    const bool rtl = state.direction == Qt::RightToLeft;
    const QString &status = t.status;
    const Geometry g = layOut(t, rect.width());
    const QColor color = t.color;
    const int w = rect.width();

    p.save();
    p.translate(rect.topLeft());
    p.setRenderHint(QPainter::Antialiasing);

    // The card, its status edge along the start side, and the selected look.
    const QRectF box(0.75, 0.75, w - 1.5, rect.height() - 1.5);
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    // A selected card gets no hover wash; a press washes it with alpha 20 instead.
    p.fillPath(shape, isSelected ? TaskLook::selectedFill : AppTheme::current().card);
    // The press ripple of the other cards: a stronger wash than the hover's while held down.
    if (state.pressed)
        p.fillPath(shape, QColor(255, 255, 255, 20));
    else if (state.hovered && !isSelected)
        p.fillPath(shape, QColor(255, 255, 255, 8));
    p.save();
    // Clipping to the rounded shape makes the status edge follow the card's corners on the start
    // side.
    p.setClipPath(shape);
    p.fillRect(QRectF(rtl ? box.right() - edgeWidth : box.left(), box.top(), edgeWidth, box.height()), color);
    p.restore();
    if (isSelected) {
        p.setPen(QPen(ColorResources::gold, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shape);
    }
    // The keyboard's row: the ring over the edge, inside the gold edge of a selected card.
    if (state.focused)
        tk::paintFocusRing(p, isSelected ? box.adjusted(3, 3, -3, -3) : box, isSelected ? radius - 3 : radius);

    // The rects are mirrored by the code, so their texts' sides are named as they are seen.
    const int align = int(QStyle::visualAlignment(state.direction, Qt::AlignLeft));
    if (!g.arrow.isEmpty())
        tk::icons::paint(p, mirrored(g.arrow, w, rtl),
                         rtl ? QStringLiteral("subdirectory_arrow_left") : QStringLiteral("subdirectory_arrow_right"),
                         TaskLook::secondaryText);
    p.setFont(titleFont());
    p.setPen(Qt::white);
    const QRect title = mirrored(g.title, w, rtl);
    // The title is elided to its rect after the pill and arrow have taken their space.
    tk::bidi::drawText(p, title, align | Qt::AlignVCenter | Qt::TextSingleLine,
                       QFontMetrics(p.font()).elidedText(t.title, Qt::ElideRight, title.width()));

    const QRectF pill = QRectF(mirrored(g.pill, w, rtl)).adjusted(0.5, 0.5, -0.5, -0.5);
    // The pill's outline, and the status drawn with the same pen, use the status colour adjusted
    // to read on the fill under it.
    p.setPen(QPen(look::readableOn(color, isSelected ? TaskLook::selectedFill : AppTheme::current().card), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    p.setFont(smallFont(QFont::Bold));
    tk::bidi::drawText(p, pill, Qt::AlignCenter | Qt::TextSingleLine, status);

    p.setFont(smallFont());
    p.setPen(TaskLook::secondaryText);
    if (!g.descriptionLines.isEmpty()) {
        const int lineHeight = QFontMetrics(p.font()).lineSpacing();
        QRect line = mirrored(g.description, w, rtl);
        line.setHeight(lineHeight);
        for (const QString &text : g.descriptionLines) {
            tk::bidi::drawText(p, line, align | Qt::AlignVCenter | Qt::TextSingleLine, text);
            line.translate(0, lineHeight);
        }
    }

    // The divider spans the content width at 0.5 high and is mirrored by hand because it is a
    // QRectF.
    const QRectF divider(TaskCard::edgeWidth + kPadX, g.dividerY, w - TaskCard::edgeWidth - 2 * kPadX, 0.5);
    p.fillRect(rtl ? QRectF(w - divider.right(), divider.top(), divider.width(), divider.height()) : divider,
               look::withAlpha(ColorResources::getDividerColor(), 0.3));

    // The footer: the assignee at the start, the deadline (when there is one) at the end.
    const QFontMetrics fm(p.font());
    const QString &deadline = t.deadline;
    int deadlineWidth = 0;
    if (!deadline.isEmpty()) {
        deadlineWidth = kIconSize + 4 + fm.horizontalAdvance(deadline);
        // The deadline block ends flush with the footer's end: the icon starts deadlineWidth
        // before it and the text follows 5 after the icon.
        const QRect icon(g.footer.right() + 1 - deadlineWidth, g.footer.top() + (g.footer.height() - kIconSize) / 2,
                         kIconSize, kIconSize);
        tk::icons::paint(p, mirrored(icon, w, rtl), QStringLiteral("calendar_today"), TaskLook::secondaryText);
        const QRect text(icon.right() + 5, g.footer.top(), fm.horizontalAdvance(deadline), g.footer.height());
        tk::bidi::drawText(p, mirrored(text, w, rtl), align | Qt::AlignVCenter | Qt::TextSingleLine, deadline);
    }
    const QRect icon(g.footer.left(), g.footer.top() + (g.footer.height() - kIconSize) / 2, kIconSize, kIconSize);
    tk::icons::paint(p, mirrored(icon, w, rtl), QStringLiteral("assignment_ind"), TaskLook::secondaryText);
    // The assignee gets what is left after its icon and gap and, with a deadline, the deadline
    // block plus 12 of space: a 250-wide footer with an 80-wide deadline leaves 250 - 14 - 5 - 92
    // = 139.
    const QRect assignee(icon.right() + 5, g.footer.top(),
                         std::max(0, g.footer.width() - kIconSize - 5 - (deadlineWidth ? deadlineWidth + 12 : 0)),
                         g.footer.height());
    tk::bidi::drawText(p, mirrored(assignee, w, rtl), align | Qt::AlignVCenter | Qt::TextSingleLine,
                       fm.elidedText(t.assignee, Qt::ElideRight, assignee.width()));
    // Pairs with the save before the translate, so the caller's painter comes back unchanged.
    p.restore();
}
