/*
 * Builds each named easing curve as a cubic Bézier spline from (0,0), with x as elapsed time and y
 * as progress. Each call returns a new curve.
 */
#include "tk/widgets/curves.h"

#include <QPointF>

namespace tk::curves {

QEasingCurve fastLinearToSlowEaseIn()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.18, 1.0), QPointF(0.04, 1.0), QPointF(1, 1));
    return curve;
}

QEasingCurve easeIn()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(1, 1), QPointF(1, 1));
    return curve;
}

QEasingCurve easeOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

QEasingCurve emphasizedEaseInOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The two segments meet at (0.166666, 0.4), so 40% of the motion happens in the first sixth of
    // the time and the rest eases out to (1,1).
    curve.addCubicBezierSegment(QPointF(0.05, 0), QPointF(0.133333, 0.06), QPointF(0.166666, 0.4));
    curve.addCubicBezierSegment(QPointF(0.208333, 0.82), QPointF(0.25, 1), QPointF(1, 1));
    return curve;
}

} // namespace tk::curves
