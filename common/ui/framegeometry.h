#pragma once

// A top-level window's outer frame, also while the window manager has not framed it yet.
#include <QMargins>
#include <QPoint>
#include <QSize>

class QWidget;

namespace qwerl {

// Whether the program knows the outer frame of a top-level window yet. A window shown a moment
// ago may not have been framed by the window manager; until then its frame is its inside.
bool FrameKnown(const QWidget* window);

// Puts the outer frame's top-left corner of a top-level window at `corner`, also when its frame is
// not known yet: then the window manager itself is asked to place the frame, and the window's
// position is brought up to date when the window manager has done so.
void MoveFrame(QWidget* window, QPoint corner);

// Where the top-left corner of an outer frame of size `frame` goes so that the whole frame lies
// inside the available area of the screen under the frame's centre (the window's own screen when
// none is): `corner` itself when it does, else moved only as far as needed. A frame larger than
// the area keeps its top-left corner inside.
QPoint CornerOnScreen(const QWidget* window, QPoint corner, QSize frame);

// MoveFrame to CornerOnScreen(window, corner, frame).
void MoveFrameOnScreen(QWidget* window, QPoint corner, QSize frame);

// The frame's margins around the window's inside. The window manager frames the program's windows
// alike, so until this window's frame is known another framed, visible top-level window stands
// in; only without one is the window's own platform window asked, which makes it native.
QMargins OuterFrameMargins(QWidget* window);

// The outer frame's size: the frame itself once known, else the inside and OuterFrameMargins.
QSize OuterFrameSize(QWidget* window);

} // namespace qwerl
