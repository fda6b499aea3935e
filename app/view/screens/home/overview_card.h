#pragma once
// One counter card of the legacy overview: an icon box in its colour, the figure over the
// caption; a tap (or Enter, Space) anywhere on the card runs `onTap`.

#include "view/components/tap_button.h"

#include <functional>

class QLabel;
namespace tk {
class IconLabel;
}

class OverviewCard : public TapButton {
    Q_OBJECT
public:
    OverviewCard(const QString &title, const QString &icon, const QColor &iconBgColor, const QString &value,
                 const QColor &valueColor, std::function<void()> onTap, QWidget *parent = nullptr);

    QString title;
    QString icon;
    QColor iconBgColor;
    QString value;
    QColor valueColor;
    std::function<void()> onTap;

    void setValue(const QString &value);
    // The caption in the current language and the card colour of the current theme.
    void refresh();
    QSize sizeHint() const override { return {160, 80}; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QWidget *m_iconBox;
    tk::IconLabel *m_icon;
    QLabel *m_value;
    QLabel *m_title;
};
