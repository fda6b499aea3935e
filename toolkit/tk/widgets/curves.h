#pragma once
// The named easing curves the screens ask for, as cubic Bézier splines.

#include <QEasingCurve>

namespace tk::curves {

// A quick start that settles slowly (the onboarding pager's page change).
QEasingCurve fastLinearToSlowEaseIn();
// Slow to start, then steady (the error snack bar's entry).
QEasingCurve easeIn();
// Quick to start, settling gently (the chat's scroll to its newest bubble).
QEasingCurve easeOut();
// A slow start, a quick middle and a long soft landing (the success snack bar's entry).
QEasingCurve emphasizedEaseInOut();

} // namespace tk::curves
