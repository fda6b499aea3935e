#pragma once
// The one mark of keyboard focus that every control shows: a ring 2 px wide just inside the
// control's box, in the gold accent, or near black where the control itself is gold (a band of
// the gold left outside it), so that it stands at least 3:1 against what lies under it in both
// themes. It shows once the keyboard has moved the focus in the control's window (Tab,
// Shift+Tab, a shortcut), as desktop controls show their focus; a window only clicked in shows
// none.

#include <QColor>
#include <QRectF>

class QPainter;
class QWidget;

namespace tk {

// Whether `w` has the focus and the keyboard brought it there.
bool showsFocusRing(const QWidget *w);

// The ring's colour over `under` (invalid: the dark page).
QColor focusRingColor(const QColor &under = {});

// Draws the ring inside `box` with corners of `radius`; `under` is the fill the ring lies on.
void paintFocusRing(QPainter &p, const QRectF &box, qreal radius, const QColor &under = {});

} // namespace tk
