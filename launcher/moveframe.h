#pragma once

#include <QPoint>

class QWidget;

namespace qwerl {

// Whether the program knows the outer frame of a top-level window yet. A window shown a moment
// ago may not have been framed by the window manager; until then its frame is its inside.
bool FrameKnown(const QWidget* window);

// Puts the outer frame's top-left corner of a top-level window at `corner`, also when its frame is
// not known yet: then the window manager itself is asked to place the frame, and the window's
// position is brought up to date when the window manager has done so.
void MoveFrame(QWidget* window, QPoint corner);

} // namespace qwerl
