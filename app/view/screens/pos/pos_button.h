#pragma once
// The counter's buttons: filled or outlined, an icon before the label, Enter and Space press
// them; while busy the label gives way to three white dots and the button takes no presses.

#include <QAbstractButton>
#include <QColor>

namespace tk {
class DotsSpinner;
}

namespace pos {

class PosButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Look { Filled, Outlined };

    PosButton(const QString &objectName, const QString &label, const QString &icon, const QColor &color,
              const QColor &textColor, Look look, int height, QWidget *parent = nullptr);

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    tk::DotsSpinner *spinner() const { return m_spinner; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *) override;
    void enterEvent(QEnterEvent *) override { update(); }
    void leaveEvent(QEvent *) override { update(); }

private:
    QString m_icon;
    QColor m_color;
    QColor m_textColor;
    Look m_look;
    int m_height;
    bool m_busy = false;
    tk::DotsSpinner *m_spinner;
};

} // namespace pos
