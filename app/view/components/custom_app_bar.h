#pragma once
// The app bar of the list and detail screens: a guarded back arrow, the title at the start and
// the diagnostics button. 50 high, as wide as its parent. Without a colour of its own the bar
// takes the current theme's app-bar colour, so the screens never write that colour themselves.

#include <QColor>
#include <QWidget>

namespace tk {
class ElidedLabel;
class IconButton;
} // namespace tk

class CustomAppBar : public QWidget {
    Q_OBJECT
public:
    explicit CustomAppBar(const QString &title, const QColor &bgColor = QColor(), QWidget *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    // The colour the bar is painted in.
    QColor bgColor() const;
    void setBgColor(const QColor &color);

    // The back rule: back one route when the previous one exists, is not "/splash_screen" and
    // the navigator can go back; otherwise the whole stack is replaced by "/dashboard_screen".
    static void goBack();
    // Pushes "/api_logs_screen" (nothing when it is already the current route).
    static void openDiagnostics();

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void refresh();

    QString m_title;
    QColor m_bgColor;
    tk::IconButton *m_back;
    tk::ElidedLabel *m_titleLabel;
    tk::IconButton *m_diagnostics;
};
