#pragma once
// The drawer of the narrow hub: a panel that slides in from the start edge over a dimmed
// screen. A press on the dimmed part closes it.

#include <QWidget>

class QVariantAnimation;

namespace hub {

class Drawer : public QWidget {
    Q_OBJECT
public:
    explicit Drawer(QWidget *parent);

    // The panel the drawer's content goes into.
    QWidget *panel() const { return m_panel; }
    bool isOpen() const { return m_open; }
    void open();
    void close();
    // Closes at once, without the slide (the window became wide).
    void dismiss();
    // Covers `area` (the screen), the panel at its start edge.
    void place(const QRect &area);

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void setProgress(qreal progress);
    int panelWidth() const;

    QWidget *m_panel;
    QVariantAnimation *m_slide;
    qreal m_progress = 0;
    bool m_open = false;
};

} // namespace hub
