#pragma once
// Shadows of the cards, and the colours the window's bars are asked to take.
//
// A desktop window has no system status or navigation bar to colour: allScreensUtils() and
// splashScreenUtils() only record the colours asked for (systemBars()), so that a host that
// can colour its title bar may follow them; they change nothing on screen.

#include <QColor>
#include <QMargins>
#include <QPointF>
#include <QRectF>

class QPainter;
class QWidget;

// One box shadow: colour, spread, blur radius and offset, as CSS draws them.
struct BoxShadow {
    QColor color;
    qreal spreadRadius = 0;
    qreal blurRadius = 0;
    QPointF offset;

    // How far the shadow reaches beyond the box on each side (the room a widget must keep).
    qreal reachLeft() const { return std::max<qreal>(0, spreadRadius + blurRadius - offset.x()); }
    qreal reachRight() const { return std::max<qreal>(0, spreadRadius + blurRadius + offset.x()); }
    qreal reachTop() const { return std::max<qreal>(0, spreadRadius + blurRadius - offset.y()); }
    qreal reachBottom() const { return std::max<qreal>(0, spreadRadius + blurRadius + offset.y()); }
};

struct SystemBarsStyle {
    QColor statusBar;
    QColor navigationBar;
    bool lightIcons = true;
};

class MyUtils {
public:
    MyUtils() = delete;

    // 10 % black with the dark flag (the theme's shadow colour), else 10 % grey 0xFFBDBDBD;
    // spread 1, blur 4, 3 down.
    static BoxShadow getCardShadow(const QWidget *context = nullptr);
    // The room the card shadow needs around a box, whole pixels on each side.
    static QMargins cardShadowRoom();
    // Paints `shadow` under a rounded box (the box itself is not painted).
    static void paintShadow(QPainter &painter, const QRectF &box, qreal radius, const BoxShadow &shadow);
    // How many shadow pictures have been drawn so far (each is drawn once and then copied).
    static int shadowPicturesMade();

    // Status bar gold, navigation bar in the screen colour, light icons.
    static void allScreensUtils();
    // Both bars in the screen colour, light icons (while the splash screen shows).
    static void splashScreenUtils();
    // The colours asked for last.
    static SystemBarsStyle systemBars();
};
