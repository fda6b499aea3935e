#pragma once
// A view that tells its owner the width available to it, so that layouts can pick their form
// (columns, rail or drawer) from the space they get rather than the window's.

#include <QList>
#include <QWidget>
#include <functional>

namespace tk {

class LayoutBuilder : public QWidget {
    Q_OBJECT
public:
    // `onWidth` runs with the width at the first layout and at every change of it.
    explicit LayoutBuilder(std::function<void(int width)> onWidth = {}, QWidget *parent = nullptr);

    void setOnWidth(std::function<void(int width)> onWidth);
    int availableWidth() const { return width(); }

    // The number of the first breakpoint `width` is below, counting from 0: with {650, 1100}
    // a width of 600 gives 0, 800 gives 1, 1100 gives 2.
    static int tierOf(int width, const QList<int> &breakpoints);

signals:
    void widthChanged(int width);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    std::function<void(int)> m_onWidth;
    int m_lastWidth = -1;
};

} // namespace tk
