#pragma once
// The small pieces of the command hub: the delayed tooltip of the rail, the badge chip, the
// avatar, the rail entries and drawer tiles, the pillar heading line and the module search box.

#include <QAbstractButton>
#include <QColor>
#include <QFrame>
#include <QPointer>
#include <QTimer>

class QAbstractScrollArea;
class QLineEdit;
class QScrollBar;

namespace tk {
class ElidedLabel;
class IconLabel;
} // namespace tk

namespace hub {

// Shows the widget's toolTip() after `delayMs` of hovering instead of the platform's own delay,
// so a collapsed rail names its icons quickly.
class HoverTip : public QObject {
    Q_OBJECT
public:
    HoverTip(QWidget *target, int delayMs);
    int delayMs() const { return m_timer.interval(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_target;
    QTimer m_timer;
};

// A short text on a tint of its colour with a border of it (module badges, the role chip).
class Badge : public QWidget {
    Q_OBJECT
public:
    Badge(const QString &text, const QColor &color, int pixelSize, qreal fillAlpha, qreal borderAlpha,
          QWidget *parent = nullptr);
    QString text() const { return m_text; }
    void setText(const QString &text);
    QColor color() const { return m_color; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_text;
    QColor m_color;
    qreal m_fillAlpha;
    qreal m_borderAlpha;
};

// A gold ring around a dark disc with the user's letter.
class Avatar : public QWidget {
    Q_OBJECT
public:
    Avatar(int diameter, QWidget *parent = nullptr);
    QString letter() const { return m_letter; }
    void setLetter(const QString &letter);
    QSize sizeHint() const override { return {m_diameter, m_diameter}; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    int m_diameter;
    QString m_letter;
};

// One entry of the navigation rail: a 44-pixel row with the icon and, while the rail is
// expanded, the label. The selected entry is drawn in gold.
class RailItem : public QAbstractButton {
    Q_OBJECT
public:
    RailItem(const QString &icon, const QString &label, bool isSelected, QWidget *parent = nullptr);
    bool isSelected() const { return m_selected; }
    tk::ElidedLabel *label() const { return m_label; }
    void setExpanded(bool expanded);

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *) override { update(); }
    void leaveEvent(QEvent *) override { update(); }

private:
    bool m_selected;
    tk::IconLabel *m_icon;
    tk::ElidedLabel *m_label;
};

// One tile of the drawer: gold icon, white label (or both in `color`, for the logout tile).
class DrawerTile : public QAbstractButton {
    Q_OBJECT
public:
    DrawerTile(const QString &icon, const QString &label, const QColor &iconColor, const QColor &labelColor,
               QWidget *parent = nullptr);
    tk::ElidedLabel *label() const { return m_label; }

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *) override { update(); }
    void leaveEvent(QEvent *) override { update(); }

private:
    tk::ElidedLabel *m_label;
};

// The pillar heading's one line: the title (gold, larger, semi-bold), then "  —  " and the
// subtitle (grey, smaller), cut with an ellipsis where the line ends.
class PillarHeading : public QWidget {
    Q_OBJECT
public:
    PillarHeading(const QString &title, const QString &subtitle, QWidget *parent = nullptr);
    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_title;
    QString m_subtitle;
    QFont m_titleFont;
    QFont m_subtitleFont;
};

// The top bar's module search: a search icon and a borderless one-line field inside a box
// rounded by 8, 38 high. The box turns gold while the field has the focus.
class SearchBox : public QFrame {
    Q_OBJECT
public:
    explicit SearchBox(QWidget *parent = nullptr);
    QLineEdit *field() const { return m_field; }
    // No more than its least width: in a tight bar the search yields before the names beside
    // it are cut, and it grows into whatever room they leave.
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *) override;

private:
    QLineEdit *m_field;
};

// A slim vertical scroll bar laid over the end edge of a scroll area whose own bar is switched
// off, so the content keeps its whole width whether it scrolls or not.
class OverlayScrollBar : public QObject {
    Q_OBJECT
public:
    explicit OverlayScrollBar(QAbstractScrollArea *area);
    QScrollBar *bar() const { return m_bar; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void sync();
    void place();

    QAbstractScrollArea *m_area;
    QScrollBar *m_bar;
};

} // namespace hub
