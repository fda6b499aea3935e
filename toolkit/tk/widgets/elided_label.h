#pragma once
// A label that shows at most `maxLines` lines and cuts the last one with an ellipsis. text()
// stays the whole text.

#include <QLabel>

namespace tk {

class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString &text = {}, int maxLines = 1, QWidget *parent = nullptr);

    int maxLines() const { return m_maxLines; }
    void setMaxLines(int lines);
    // Whether the text did not fit at the current size.
    bool isElided() const;

    // The lines `text` takes at `width` in `font`, at most `maxLines`, the last one cut with an
    // ellipsis when the text goes on (for painted rows that show text the way the label does).
    struct Lines {
        QStringList texts;
        bool elided = false;
    };
    static Lines layoutLines(const QString &text, const QFont &font, int width, int maxLines,
                             Qt::LayoutDirection direction = Qt::LeftToRight);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_maxLines > 1; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    Lines linesFor(int width) const;

    int m_maxLines;
    // The lines of the last width asked for, and the widest line of the text.
    struct Layout {
        bool valid = false;
        QString text;
        QFont font;
        int width = 0;
        int maxLines = 0;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        Lines lines;
    };
    mutable Layout m_layout;
    mutable QString m_widestText;
    mutable QFont m_widestFont;
    mutable int m_widest = -1;
};

} // namespace tk
