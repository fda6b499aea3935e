/*
 * Lays out and paints a label's text as at most m_maxLines lines, with the last one cut by an
 * ellipsis, while QLabel keeps the whole text. linesFor caches one layout keyed on text, font,
 * width, line limit and direction. heightForWidth, isElided and paintEvent all read through it, so
 * they agree on the same lines. sizeHint caches the widest line separately. layoutLines is static
 * so that painted rows can break text exactly as the label does.
 */
#include "tk/widgets/elided_label.h"

#include "tk/bidi.h"

#include <QPainter>
#include <QStyle>
#include <QTextLayout>

namespace tk {

ElidedLabel::ElidedLabel(const QString &text, int maxLines, QWidget *parent)
    : QLabel(text, parent), m_maxLines(std::max(1, maxLines))
{
    setTextFormat(Qt::PlainText);
    // With more than one line the height may grow past the hint as heightForWidth asks. With one
    // line the height is the hint's.
    setSizePolicy(QSizePolicy::Preferred, m_maxLines > 1 ? QSizePolicy::Minimum : QSizePolicy::Fixed);
}

void ElidedLabel::setMaxLines(int lines)
{
    // Clamped to 1 like the constructor. The size hints and the cache key both depend on it, hence
    // updateGeometry and a repaint.
    m_maxLines = std::max(1, lines);
    updateGeometry();
    update();
}

ElidedLabel::Lines ElidedLabel::linesFor(int width) const
{
    // The layout asks at each size question and each paint, mostly for the width it asked the
    // last time: the lines are shaped once per text, font and width.
    Layout &c = m_layout;
    const QString &content = text();
    // The text is broken into lines in its own direction; the label's direction places them.
    const Qt::LayoutDirection direction = bidi::directionOf(content);
    // A change in any key field reshapes the lines; otherwise the cached lines are returned
    // unchanged.
    if (!c.valid || c.width != width || c.maxLines != m_maxLines || c.direction != direction || c.text != content ||
        c.font != font()) {
        c.lines = layoutLines(content, font(), width, m_maxLines, direction);
        c.text = content;
        c.font = font();
        c.width = width;
        c.maxLines = m_maxLines;
        c.direction = direction;
        c.valid = true;
    }
    return c.lines;
}

ElidedLabel::Lines ElidedLabel::layoutLines(const QString &content, const QFont &font, int width, int maxLines,
                                            Qt::LayoutDirection direction)
{
    Lines out;
    const QFontMetricsF fm(font);
    if (content.isEmpty() || width <= 0)
        return out;
    if (maxLines == 1) {
        // One line is the text's first line, cut to the width: no line breaking to shape for.
        const QString elided = fm.elidedText(content.section(QLatin1Char('\n'), 0, 0), Qt::ElideRight, width);
        // Anything past the first newline is dropped, so "Hi\nthere" gives the single line "Hi"
        // and counts as elided even when "Hi" fits.
        out.elided = elided != content;
        out.texts << elided;
        return out;
    }
    QTextLayout layout(content, font);
    QTextOption option;
    option.setWrapMode(maxLines > 1 ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    option.setTextDirection(direction);
    layout.setTextOption(option);
    layout.beginLayout();
    int lineCount = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        ++lineCount;
        const QString part = content.mid(line.textStart(), line.textLength());
        // The last allowed line takes all remaining text up to its next newline and elides it as
        // one line. For example, with maxLines 2 and text that wraps to three lines, the second
        // line holds lines two and three cut to the width, and elided is true.
        if (lineCount == maxLines) {
            const QString rest = content.mid(line.textStart());
            const QString firstLine = rest.section(QLatin1Char('\n'), 0, 0);
            const QString elided = fm.elidedText(firstLine, Qt::ElideRight, width);
            out.elided = elided != rest;
            out.texts << elided;
            break;
        }
        // Earlier lines drop any newline they carry, so none is drawn.
        out.texts << QString(part).remove(QLatin1Char('\n'));
    }
    layout.endLayout();
    return out;
}

bool ElidedLabel::isElided() const
{
    return linesFor(contentsRect().width()).elided;
}

QSize ElidedLabel::sizeHint() const
{
    const QFontMetrics fm(font());
    const QMargins m = contentsMargins();
    // The widest line is measured again only when the text or font changed; m_widest starts at -1
    // to force the first measure.
    if (m_widest < 0 || m_widestText != text() || m_widestFont != font()) {
        m_widestText = text();
        m_widestFont = font();
        m_widest = 0;
        for (const QString &line : m_widestText.split(QLatin1Char('\n')))
            m_widest = std::max(m_widest, fm.horizontalAdvance(line));
    }
    const int widest = m_widest;
    // The hint is the text's newline count plus one, capped at m_maxLines, so "a\nb\nc" with
    // maxLines 2 hints two lines. Wrapping is left to heightForWidth.
    const int lines = std::min<int>(m_maxLines, std::max<qsizetype>(1, text().count(QLatin1Char('\n')) + 1));
    return {widest + m.left() + m.right() + 1, lines * fm.lineSpacing() + m.top() + m.bottom()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    const QFontMetrics fm(font());
    const QMargins m = contentsMargins();
    // Room for one letter and the ellipsis, but never wider than the natural width.
    return {std::min(sizeHint().width(), fm.horizontalAdvance(QStringLiteral("M…")) + m.left() + m.right()),
            fm.lineSpacing() + m.top() + m.bottom()};
}

int ElidedLabel::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    // Margins come off before laying out, and an empty text still reserves one line.
    const int lines = std::max<int>(1, int(linesFor(width - m.left() - m.right()).texts.size()));
    return lines * QFontMetrics(font()).lineSpacing() + m.top() + m.bottom();
}

void ElidedLabel::paintEvent(QPaintEvent *event)
{
    // Only the frame is drawn here. QLabel's own paint is skipped so that the full text is never
    // drawn under the cut lines.
    QFrame::paintEvent(event);
    QPainter p(this);
    const QRect area = contentsRect();
    const Lines lines = linesFor(area.width());
    const QFontMetrics fm(font());
    const int total = int(lines.texts.size()) * fm.lineSpacing();
    int y = area.top();
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    if (align & Qt::AlignVCenter)
        y = area.top() + (area.height() - total) / 2;
    else if (align & Qt::AlignBottom)
        y = area.bottom() - total + 1;
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    for (const QString &line : lines.texts) {
        const QRect row(area.left(), y, area.width(), fm.lineSpacing());
        // Every line in the direction of the whole text, as it was broken.
        const int flags = bidi::ownDirection(int(align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter | Qt::TextSingleLine,
                                             text(), p.layoutDirection());
        // Each line is drawn as a single line in its own row, with the direction taken from the
        // whole text rather than from the line.
        p.drawText(row, flags, bidi::shown(line, flags & Qt::TextForceRightToLeft ? Qt::RightToLeft : Qt::LeftToRight));
        y += fm.lineSpacing();
    }
}

} // namespace tk
