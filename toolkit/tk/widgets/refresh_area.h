#pragma once
// Pull-to-refresh around a scrolling view: pulling down at the top (a mouse drag or the wheel)
// past a threshold, or F5, calls the refresh callback and shows a spinning indicator until the
// callback's task has completed. The content stays as it is meanwhile.

#include <QAbstractScrollArea>
#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <qcoro/qcorotask.h>

class QVariantAnimation;

namespace tk {

class RingSpinner;

class RefreshArea : public QWidget {
    Q_OBJECT
public:
    using Callback = std::function<QCoro::Task<>()>;

    RefreshArea(QAbstractScrollArea *content, Callback onRefresh, QWidget *parent = nullptr);

    QAbstractScrollArea *content() const { return m_content; }
    void setOnRefresh(Callback onRefresh) { m_onRefresh = std::move(onRefresh); }
    void setColor(const QColor &color);
    bool isRefreshing() const { return m_refreshing; }
    // How far (in pixels) the indicator has been pulled; the refresh starts past threshold().
    qreal pullDistance() const { return m_pull; }
    static constexpr int threshold() { return 80; }

    // Runs the callback as a pull would (nothing when a refresh is running).
    void refresh();

signals:
    void refreshStarted();
    void refreshFinished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QCoro::Task<> run();
    bool atTop() const;
    void setPull(qreal distance);
    void release();
    void placeIndicator();

    QPointer<QAbstractScrollArea> m_content;
    Callback m_onRefresh;
    QWidget *m_indicator = nullptr;
    RingSpinner *m_spinner = nullptr;
    QVariantAnimation *m_settle = nullptr;
    qreal m_pull = 0;
    bool m_refreshing = false;
    bool m_dragging = false;
    bool m_pressed = false;
    QPointF m_pressPos;
};

} // namespace tk
