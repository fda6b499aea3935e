#pragma once
// Tab and Shift+Tab inside one part of a window: a dialog, a sheet or a drawer keeps the
// keyboard's focus among its own controls while it is shown.

class QWidget;

namespace tk {

// Moves the focus to the next (or, with `next` false, the previous) control inside `scope`
// in the window's Tab order, coming round to the first (or last) one past its end, as Tab and
// Shift+Tab do in a window. False when `scope` holds no control that takes Tab.
bool focusNextInside(QWidget *scope, bool next);

} // namespace tk
