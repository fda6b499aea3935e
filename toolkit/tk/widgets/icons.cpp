/*
 * Draws icons from an icon font by shaping a name into glyphs through the font's ligature table.
 * family registers the font once, has checks that a name shapes to exactly one real glyph, and
 * resolve falls back from suffixed names to outline or base names. paint resolves the name, shapes
 * it through a per-name-and-size cache and centres the glyph's em box in the rect. pixmap and icon
 * render paint into cached transparent pixmaps, and IconLabel and IconButton call paint from their
 * paint events.
 */
#include "tk/widgets/icons.h"

#include "tk/assets.h"
#include "tk/widgets/focus_ring.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPixmapCache>
#include <QTextLayout>

namespace tk::icons {

namespace {

QFont iconFont(qreal pixelSize)
{
    QFont f(family());
    // Rounded and kept at least 1, so a zero or fractional size still gives a usable font: 23.6
    // becomes 24, and 0.3 becomes 1.
    f.setPixelSize(std::max(1, qRound(pixelSize)));
    // Without merging, letters the icon font lacks are not drawn from a fallback font, so has's
    // glyph test sees only this font's glyphs.
    f.setStyleStrategy(QFont::NoFontMerging);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// The glyphs the font shapes `text` into (its ligature table turns a whole name into one).
QList<QGlyphRun> shape(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    return layout.glyphRuns();
}

} // namespace

QString family()
{
    static QString name;
    // A failed registration still stores the fallback family, so the asset is tried only on the
    // first call.
    if (name.isEmpty()) {
        const int id = QFontDatabase::addApplicationFont(Assets::path(QStringLiteral("assets/fonts/MaterialIcons-Regular.ttf")));
        const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        // Without the asset, the system's copy of the same font (installed by its package).
        name = families.isEmpty() ? QStringLiteral("Material Icons") : families.first();
    }
    return name;
}

bool has(const QString &name)
{
    // Keeps both true and false answers, one entry for each distinct name ever asked.
    static QHash<QString, bool> cache;
    const auto it = cache.constFind(name);
    if (it != cache.constEnd())
        return *it;
    int glyphs = 0;
    bool known = false;
    // Shaped at a fixed 24 px, because whether the ligature exists does not depend on size.
    for (const QGlyphRun &run : shape(name, iconFont(24))) {
        glyphs += int(run.glyphIndexes().size());
        // Glyph index 0 is the font's missing glyph, so a run starting with it does not make the
        // name known.
        if (!run.glyphIndexes().isEmpty() && run.glyphIndexes().first() != 0)
            known = true;
    }
    // A known name collapses to 1 glyph in total, while an unknown 8-letter word shapes to 8
    // glyphs and fails; the empty name is never known.
    const bool result = !name.isEmpty() && glyphs == 1 && known;
    cache.insert(name, result);
    return result;
}

QString resolve(const QString &name)
{
    if (has(name))
        return name;
    static const QLatin1String outlined("_outlined");
    // With "check_box_outlined", the base is "check_box", and "check_box_outline" is tried before
    // "check_box_outline_blank".
    if (name.endsWith(outlined)) {
        const QString base = name.left(name.size() - outlined.size());
        for (const char *outline : {"_outline", "_outline_blank"})
            if (has(base + QLatin1String(outline)))
                return base + QLatin1String(outline);
    }
    for (const char *suffix : {"_outlined", "_rounded", "_sharp"}) {
        if (name.endsWith(QLatin1String(suffix))) {
            // Only one suffix is removed, so "x_sharp_rounded" tries "x_sharp" and nothing
            // shorter.
            const QString base = name.left(name.size() - int(qstrlen(suffix)));
            if (has(base))
                return base;
        }
    }
    // Empty when nothing matches, and paint then draws nothing.
    return QString();
}

void paint(QPainter &painter, const QRectF &rect, const QString &name, const QColor &color)
{
    const QString glyph = resolve(name);
    if (glyph.isEmpty())
        return;
    const qreal size = std::min(rect.width(), rect.height());
    // An icon is shaped once per name and size: lists paint the same few icons on every row.
    // The names and sizes are the application's own, so the kept shapes are few; the limit
    // only guards against a caller that passes ever new ones.
    static QHash<QPair<QString, int>, QList<QGlyphRun>> shaped;
    // The size is rounded as iconFont rounds it, so rects that give the same pixel font share one
    // entry.
    const QPair<QString, int> key(glyph, std::max(1, qRound(size)));
    auto it = shaped.constFind(key);
    if (it == shaped.constEnd()) {
        // At 512 entries the whole cache is dropped at once and refills on demand.
        if (shaped.size() >= 512)
            shaped.clear();
        it = shaped.insert(key, shape(glyph, iconFont(size)));
    }
    const QList<QGlyphRun> runs = *it;
    // A name that shaped to nothing is cached as an empty list and draws nothing.
    if (runs.isEmpty())
        return;
    // The font's glyphs sit on a square em box: centre that box (not the ink) in the rect, as
    // the icons' designers placed them.
    const QRawFont raw = runs.first().rawFont();
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(runs.first().glyphIndexes());
    // The first glyph's advance, or the square size when there are no advances.
    const qreal width = advances.isEmpty() ? size : advances.first().x();
    const qreal emHeight = raw.ascent() + raw.descent();
    // For a 24×24 rect at (0,0) with a 24 advance and a 24 em height, the origin is (0,0).
    const QPointF origin(rect.center().x() - width / 2.0, rect.center().y() - emHeight / 2.0);
    // save and restore keep the antialiasing and pen from leaking into the caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(color);
    for (const QGlyphRun &run : runs)
        painter.drawGlyphRun(origin - run.positions().first() + QPointF(0, raw.ascent()), run);
    painter.restore();
}

QPixmap pixmap(const QString &name, const QColor &color, int size, qreal devicePixelRatio)
{
    // Uses the given ratio when it is positive, otherwise the application's, or 1 when no
    // QGuiApplication exists.
    const qreal dpr = devicePixelRatio > 0 ? devicePixelRatio : (qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
    // The key holds the unresolved name, the ARGB colour, the size and the ratio, so each
    // combination is rendered once.
    const QString key = QStringLiteral("tk-icon:%1:%2:%3:%4").arg(name, color.name(QColor::HexArgb)).arg(size).arg(dpr);
    QPixmap pm;
    if (QPixmapCache::find(key, &pm))
        return pm;
    // Device pixels: size 24 at ratio 2 gives a 48×48 pixmap that still paints in 24 logical
    // pixels.
    pm = QPixmap(QSize(size, size) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    {
        QPainter p(&pm);
        paint(p, QRectF(0, 0, size, size), name, color);
    }
    QPixmapCache::insert(key, pm);
    return pm;
}

QIcon icon(const QString &name, const QColor &color, int size)
{
    QIcon result;
    // Both 1× and 2× pixmaps are added, so the icon can pick the one that fits the screen.
    result.addPixmap(pixmap(name, color, size, 1.0));
    result.addPixmap(pixmap(name, color, size, 2.0));
    return result;
}

} // namespace tk::icons

namespace tk {

IconLabel::IconLabel(const QString &name, const QColor &color, int size, QWidget *parent)
    : QWidget(parent), m_name(name), m_color(color), m_size(size)
{
    // Clicks pass to the widget beneath the label.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(size, size);
}

void IconLabel::setIcon(const QString &name)
{
    if (name != m_name) {
        m_name = name;
        update();
    }
}

void IconLabel::setColor(const QColor &color)
{
    if (color != m_color) {
        m_color = color;
        update();
    }
}

void IconLabel::setIconSize(int size)
{
    m_size = size;
    setFixedSize(size, size);
    update();
}

void IconLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int s = std::min(width(), height());
    // A centred square of the shorter side; the icon of m_size is then centred inside it.
    const QRectF r((width() - s) / 2.0, (height() - s) / 2.0, s, s);
    icons::paint(p, QRectF(r.center().x() - m_size / 2.0, r.center().y() - m_size / 2.0, m_size, m_size), m_name,
                 m_color);
}

IconButton::IconButton(const QString &name, const QColor &color, int iconSize, QWidget *parent)
    : QAbstractButton(parent), m_name(name), m_color(color), m_iconSize(iconSize)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // m_extent already holds its default of 40 here.
    setFixedSize(m_extent, m_extent);
}

void IconButton::setIcon(const QString &name)
{
    if (name != m_name) {
        m_name = name;
        update();
    }
}

void IconButton::setColor(const QColor &color)
{
    if (color != m_color) {
        m_color = color;
        update();
    }
}

void IconButton::setExtent(int extent)
{
    m_extent = extent;
    setFixedSize(extent, extent);
}

void IconButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    // A stronger disc while pressed (0.22 alpha) than on hover (0.12), 2 px smaller than the
    // shorter side.
    if (isDown() || underMouse()) {
        QColor disc = m_color;
        disc.setAlphaF(isDown() ? 0.22 : 0.12);
        p.setPen(Qt::NoPen);
        p.setBrush(disc);
        const qreal d = std::min(r.width(), r.height()) - 2;
        p.drawEllipse(QRectF(r.center().x() - d / 2, r.center().y() - d / 2, d, d));
    }
    if (showsFocusRing(this)) {
        const qreal d = std::min(r.width(), r.height());
        paintFocusRing(p, QRectF(r.center().x() - d / 2, r.center().y() - d / 2, d, d), d / 2);
    }
    QColor c = m_color;
    // The disabled alpha replaces any alpha in m_color; the glyph is painted last, over the disc
    // and ring.
    if (!isEnabled())
        c.setAlphaF(0.38);
    icons::paint(p, QRectF(r.center().x() - m_iconSize / 2.0, r.center().y() - m_iconSize / 2.0, m_iconSize, m_iconSize),
                 m_name, c);
}

} // namespace tk
