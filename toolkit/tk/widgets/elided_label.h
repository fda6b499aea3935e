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

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_maxLines > 1; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    struct Lines {
        QStringList texts;
        bool elided = false;
    };
    Lines linesFor(int width) const;

    int m_maxLines;
};

} // namespace tk
