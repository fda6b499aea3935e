#pragma once
// Scroll areas and the keyboard. A scroll area is a Tab stop only while it is the keyboard's
// one way to scroll what it holds: while its content holds no control that takes Tab (the keys
// a focused control leaves unused scroll the area it stands in) and is larger than the area.
// Focused so, it shows the focus ring over its edge.

class QScrollArea;

namespace tk {

// Lets `area` take and give up its Tab stop by that rule from now on; an area that was made
// to take no focus at all is left as it is.
void followScrollFocus(QScrollArea *area);

} // namespace tk
