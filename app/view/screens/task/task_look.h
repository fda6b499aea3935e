#pragma once
// The colours the task card, the tasks screen and the inspector share beyond the theme.

#include <QColor>

namespace TaskLook {

inline const QColor secondaryText{0x9E, 0x9E, 0x9E};
// The selected card's fill, a shade darker than the cards around it.
inline const QColor selectedFill{0x16, 0x16, 0x16};
// The right pane behind the inspector, slightly darker than the page.
inline const QColor inspectorPanel{0x14, 0x14, 0x14};
inline const QColor hairline{0x2A, 0x2A, 0x2A};

} // namespace TaskLook
