#pragma once
// The layout both confirmation dialogs share: a panel in the given colour with the warning
// picture standing half over its top edge, the texts centred, and the "No" and "Yes" buttons.

#include <QColor>
#include <QWidget>
#include <functional>

class QScrollArea;
class RoundedButton;
namespace tk {
class ElidedLabel;
}

class AlertFrame : public QWidget {
    Q_OBJECT
public:
    struct Texts {
        QString title;    // translated here; "" for none
        int titleSize;
        QFont::Weight titleWeight;
        QString subtitle; // translated here; "" for none
    };
    AlertFrame(const Texts &texts, const QColor &panelColor, const QColor &noColor, std::function<void()> onYes,
               QWidget *parent = nullptr);

    // The overlay that shows the frame (0 before it is shown).
    int overlayId() const { return m_overlayId; }
    int show();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    QWidget *m_content;
    QScrollArea *m_scroll;
    QWidget *m_image;
    QColor m_panel;
    int m_overlayId = 0;
};
