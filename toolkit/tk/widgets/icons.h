#pragma once
// Icons are drawn from the Material Icons font by their ligature names ("receipt_long",
// "point_of_sale"). The font has no outlined or rounded family: a name ending in "_outlined",
// "_rounded" or "_sharp" that does not resolve to a single glyph draws its base icon
// ("payments_outlined" -> "payments"), except that an outlined name draws the font's own
// outline glyph of that icon where it has one ("check_box_outlined" ->
// "check_box_outline_blank"), so an outline is never drawn filled.

#include <QAbstractButton>
#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QWidget>

class QPainter;

namespace tk::icons {

// The icon font's family (registered from the assets' fonts/ at the first call).
QString family();
// Whether `name` is one glyph of the font.
bool has(const QString &name);
// The name the font draws for `name`: itself, its outline glyph or its base name; "" when none
// exists.
QString resolve(const QString &name);

// Draws the icon centred in `rect`, as large as the rect's shorter side.
void paint(QPainter &painter, const QRectF &rect, const QString &name, const QColor &color);
// `size` logical pixels square, at `devicePixelRatio` (0: the application's).
QPixmap pixmap(const QString &name, const QColor &color, int size, qreal devicePixelRatio = 0);
QIcon icon(const QString &name, const QColor &color, int size);

} // namespace tk::icons

namespace tk {

// An icon as a widget: `size` square (its own size unless told otherwise).
class IconLabel : public QWidget {
    Q_OBJECT
public:
    IconLabel(const QString &name, const QColor &color, int size, QWidget *parent = nullptr);
    QString iconName() const { return m_name; }
    QColor color() const { return m_color; }
    void setIcon(const QString &name);
    void setColor(const QColor &color);
    void setIconSize(int size);
    QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_name;
    QColor m_color;
    int m_size;
};

// A round icon button: the glyph in `color`, a faint disc under the pointer and while pressed,
// and the focus ring once the keyboard is in use in its window.
class IconButton : public QAbstractButton {
    Q_OBJECT
public:
    IconButton(const QString &name, const QColor &color, int iconSize, QWidget *parent = nullptr);
    QString iconName() const { return m_name; }
    void setIcon(const QString &name);
    void setColor(const QColor &color);
    QColor color() const { return m_color; }
    // The square the button takes (its tap target); 40 unless set.
    void setExtent(int extent);
    QSize sizeHint() const override { return {m_extent, m_extent}; }

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *) override { update(); }
    void leaveEvent(QEvent *) override { update(); }

private:
    QString m_name;
    QColor m_color;
    int m_iconSize;
    int m_extent = 40;
};

} // namespace tk
