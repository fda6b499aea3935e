/*
 * Records what a widget paints as a list of marks. It renders the widget into a paint device whose
 * engine keeps no pixels, only the kind, text and device-space box of each text run, picture and
 * shape. The engine follows the painter's transform and clip through updateState(), so every box
 * it adds is already mapped and clipped. The device owns both the engine and the list it fills.
 * recordMarks() renders and then joins touching text runs, marksWithoutMirroredTwin() pairs the
 * marks of two recordings by mirroring one about a width, and describe() writes marks out for
 * failure messages.
 */
#include "paint_recorder.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTextItem>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace testing {

namespace {

// A paint engine that draws nothing: each drawing call becomes a Mark appended to the list it was
// given, which it does not own.
class RecordingEngine : public QPaintEngine {
public:
    // Claiming every feature lets the painter hand its calls over as they are, with no emulation
    // in between; marks points at the device's list.
    explicit RecordingEngine(QList<Mark> *marks) : QPaintEngine(QPaintEngine::AllFeatures), m_marks(marks) {}

    // Nothing to set up or flush, since marks are appended as the calls arrive.
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    // Keeps the painter's transform and a clip box in device coordinates, so add() can map and
    // clip each box. Only the bounding box of a clip is kept, so a round or uneven clip counts as
    // its box.
    void updateState(const QPaintEngineState &state) override
    {
        if (state.state() & DirtyTransform)
            m_transform = state.transform();
        // Turning clipping off drops the clip. Turning it on leaves the state as it was, and only
        // a new region or path below sets a clip.
        if (state.state() & DirtyClipEnabled)
            m_clipped = m_clipped && state.isClipEnabled();
        if (state.state() & (DirtyClipRegion | DirtyClipPath)) {
            // A region or path is given in the coordinates of the transform in effect, so it is
            // mapped before its box is taken: under a 2x scale, a clip region at 0,0 of 10 by 10
            // becomes 0,0 of 20 by 20.
            const QRectF clip = state.state() & DirtyClipRegion
                                    ? m_transform.mapRect(QRectF(state.clipRegion().boundingRect()))
                                    : m_transform.map(state.clipPath()).boundingRect();
            switch (state.clipOperation()) {
            case Qt::NoClip:
                m_clipped = false;
                break;
            case Qt::ReplaceClip:
                m_clip = clip;
                m_clipped = true;
                break;
            case Qt::IntersectClip:
                // An intersection with no earlier clip is simply the new clip.
                m_clip = m_clipped ? m_clip.intersected(clip) : clip;
                m_clipped = true;
                break;
            }
        }
    }

    // A run's box spans from its ascent above the baseline to its descent below. Drawn at (10, 20)
    // with ascent 12, descent 4 and width 30, it covers x 10..40 and y 8..24 before mapping.
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        if (item.text().isEmpty()) {
            // A glyph drawn by itself (an icon of the icon font) carries neither its characters
            // nor its size: the engine's own drawing of it hands its outline to drawPath(), and
            // the outline's box is the icon's.
            m_glyph = true;
            QPaintEngine::drawTextItem(p, item);
            // Cleared at once, so paths drawn outside this call are recorded as shapes.
            m_glyph = false;
            return;
        }
        add(Mark::Kind::Text, item.text(),
            QRectF(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent()));
    }
    // Pictures of any sort count only by the target rectangle they fill; the source and its
    // contents are ignored.
    void drawPixmap(const QRectF &r, const QPixmap &, const QRectF &) override { add(Mark::Kind::Picture, {}, r); }
    void drawImage(const QRectF &r, const QImage &, const QRectF &, Qt::ImageConversionFlags) override
    {
        add(Mark::Kind::Picture, {}, r);
    }
    void drawTiledPixmap(const QRectF &r, const QPixmap &, const QPointF &) override { add(Mark::Kind::Picture, {}, r); }
    void drawRects(const QRectF *rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            add(Mark::Kind::Shape, {}, rects[i]);
    }
    void drawRects(const QRect *rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            add(Mark::Kind::Shape, {}, QRectF(rects[i]));
    }
    // A line's box runs between its two ends, normalized so that a line drawn right to left or
    // upwards gets a positive width and height. A level line has a zero-height box, which add()
    // still keeps because it is a shape.
    void drawLines(const QLineF *lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            add(Mark::Kind::Shape, {}, QRectF(lines[i].p1(), lines[i].p2()).normalized());
    }
    void drawLines(const QLine *lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            add(Mark::Kind::Shape, {}, QRectF(QLineF(lines[i]).p1(), QLineF(lines[i]).p2()).normalized());
    }
    void drawEllipse(const QRectF &r) override { add(Mark::Kind::Shape, {}, r); }
    void drawEllipse(const QRect &r) override { add(Mark::Kind::Shape, {}, QRectF(r)); }
    // While drawTextItem() draws a bare glyph, the outline it hands here becomes a text mark with
    // empty text, boxed by its ink.
    void drawPath(const QPainterPath &path) override
    {
        add(m_glyph ? Mark::Kind::Text : Mark::Kind::Shape, {}, path.boundingRect());
    }
    // A polygon counts by the bounding box of its points.
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode) override
    {
        QPolygonF polygon;
        for (int i = 0; i < count; ++i)
            polygon << points[i];
        add(Mark::Kind::Shape, {}, polygon.boundingRect());
    }
    // Integer points are converted and passed to the float overload, so both overloads record the
    // same mark.
    void drawPolygon(const QPoint *points, int count, PolygonDrawMode mode) override
    {
        QList<QPointF> f;
        for (int i = 0; i < count; ++i)
            f << QPointF(points[i]);
        drawPolygon(f.constData(), count, mode);
    }
    // Points leave no mark.
    void drawPoints(const QPointF *, int) override {}
    void drawPoints(const QPoint *, int) override {}

private:
    // Maps box to device coordinates, cuts it to the clip and appends it unless nothing of it is
    // left.
    void add(Mark::Kind kind, const QString &text, const QRectF &box)
    {
        QRectF mapped = m_transform.mapRect(box);
        // What falls wholly outside the clip is not seen.
        if (m_clipped) {
            if (!mapped.intersects(m_clip))
                return;
            // Only the visible part is kept: a run 100 wide whose first 40 pixels lie inside the
            // clip records a box 40 wide.
            mapped = mapped.intersected(m_clip);
        }
        // An empty box of text or a picture means nothing was seen, but a shape may have an empty
        // box and still be drawn, such as a level or upright line.
        if (mapped.isEmpty() && kind != Mark::Kind::Shape)
            return;
        m_marks->append({kind, text, mapped});
    }

    // The device's list.
    QList<Mark> *m_marks;
    QTransform m_transform;
    // Whether m_clip applies; m_clip keeps its last value while this is false.
    bool m_clipped = false;
    QRectF m_clip;
    // True only while drawTextItem() draws a bare glyph through the base engine.
    bool m_glyph = false;
};

// A paint device of fixed size whose engine records into its public list. It owns both, so the
// marks live as long as the device does.
class RecordingDevice : public QPaintDevice {
public:
    explicit RecordingDevice(QSize size) : m_size(size), m_engine(&marks) {}
    QList<Mark> marks;

    // The painter asks for the engine through a const method, and the engine is a member, so the
    // const is cast away to hand out its address.
    QPaintEngine *paintEngine() const override { return const_cast<RecordingEngine *>(&m_engine); }

protected:
    // Reports a 96 dpi display of the given size, so that fonts and metrics resolve as they would
    // on an ordinary screen.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        // Millimetres at 96 dots per inch: 960 pixels make 254 mm, so a width of 480 reports 127.
        case PdmWidthMM: return m_size.width() * 254 / 960;
        case PdmHeightMM: return m_size.height() * 254 / 960;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmNumColors: return 0xFFFFFF;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        }
        // Any metric not listed reads as 0.
        return 0;
    }

private:
    QSize m_size;
    RecordingEngine m_engine;
};

// Whether b stands where a would stand once mirrored about a box width wide: the same kind and
// text, with each edge within slack. With width 200, a box at x 10..50 mirrors to 150..190. For an
// icon 16 by 20, slack grows to 4, because a quarter of the smaller side is more than the default
// 1.5.
bool twins(const Mark &a, const Mark &b, qreal width, qreal slack)
{
    if (a.kind != b.kind || a.text != b.text)
        return false;
    // An icon's box is its ink: the same glyph at the mirrored place, its ink not centred in
    // its square, stands up to a quarter of its size beside the mirror of its ink.
    if (a.kind == Mark::Kind::Text && a.text.isEmpty())
        slack = std::max(slack, std::min(a.box.width(), a.box.height()) / 4);
    // The mirror keeps the top and height and moves the left edge to width minus the right edge.
    const QRectF mirrored(width - a.box.right(), a.box.top(), a.box.width(), a.box.height());
    return std::abs(mirrored.left() - b.box.left()) <= slack && std::abs(mirrored.right() - b.box.right()) <= slack &&
           std::abs(mirrored.top() - b.box.top()) <= slack && std::abs(mirrored.bottom() - b.box.bottom()) <= slack;
}

// Runs of one line that touch are one text as a person reads it: a text drawn in pieces (an
// underlined mnemonic, a change of script) is one mark, its characters in the order they stand
// from left to right.
QList<Mark> joinedRuns(QList<Mark> marks)
{
    // Only marks that carry characters are joined; icon glyphs stay marks of their own.
    const auto isRun = [](const Mark &m) { return m.kind == Mark::Kind::Text && !m.text.isEmpty(); };
    // After each join the scan starts over, because the list has shifted and the grown run may now
    // touch another; three pieces take two joins.
    for (bool joined = true; joined;) {
        joined = false;
        for (qsizetype i = 0; i < marks.size() && !joined; ++i) {
            for (qsizetype j = 0; j < marks.size() && !joined; ++j) {
                Mark &a = marks[i];
                const Mark &b = marks[j];
                // b joins a when their tops and bottoms agree within half a pixel and b starts
                // within half a pixel of a's end: "Sa" at x 0..20 and "ve" at 20..35 on one line
                // become "Save" at 0..35.
                if (i == j || !isRun(a) || !isRun(b) || std::abs(a.box.top() - b.box.top()) >= 0.5 ||
                    std::abs(a.box.bottom() - b.box.bottom()) >= 0.5 || std::abs(a.box.right() - b.box.left()) >= 0.5)
                    continue;
                a.text += b.text; // b stands just right of a
                a.box = a.box.united(b.box);
                // Removing b shifts the list and may move a, so both loops end here before a is
                // used again.
                marks.removeAt(j);
                joined = true;
            }
        }
    }
    return marks;
}

} // namespace

QList<Mark> recordMarks(QWidget *widget)
{
    // The device takes the widget's current size, so the marks are in the widget's own
    // coordinates.
    RecordingDevice device(widget->size());
    {
        // The painter lives in its own scope so that painting ends before the marks are read.
        QPainter painter(&device);
        // As each widget's own painter is when the window paints it (render() hands its
        // children the painter it is given).
        painter.setLayoutDirection(widget->layoutDirection());
        widget->render(&painter);
    }
    return joinedRuns(device.marks);
}

// Pairs each mark of a with the first unused twin in b. Each mark of b pairs at most once, so two
// like marks in a need two in b, and the pairing follows the order of a.
QList<Mark> marksWithoutMirroredTwin(const QList<Mark> &a, const QList<Mark> &b, qreal width, qreal slack)
{
    QList<Mark> unmatched;
    // Marks of b that are already paired.
    QList<bool> taken(b.size(), false);
    for (const Mark &mark : a) {
        bool found = false;
        for (qsizetype i = 0; i < b.size() && !found; ++i) {
            if (!taken[i] && twins(mark, b[i], width, slack)) {
                taken[i] = true;
                found = true;
            }
        }
        if (!found)
            unmatched << mark;
    }
    return unmatched;
}

// One line per mark, with its box edges to one decimal, for example: text "Save" at x 10.0..40.0,
// y 8.0..24.0.
QString describe(const QList<Mark> &marks)
{
    QStringList lines;
    for (const Mark &m : marks) {
        const char *kind = m.kind == Mark::Kind::Text ? "text" : m.kind == Mark::Kind::Picture ? "picture" : "shape";
        lines << QStringLiteral("%1 \"%2\" at x %3..%4, y %5..%6")
                     .arg(QLatin1String(kind), m.text)
                     .arg(m.box.left(), 0, 'f', 1)
                     .arg(m.box.right(), 0, 'f', 1)
                     .arg(m.box.top(), 0, 'f', 1)
                     .arg(m.box.bottom(), 0, 'f', 1);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace testing
