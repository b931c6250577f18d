#include "launcher/moveframe.h"

#include <QWidget>
#include <QWindow>

namespace qwerl {

bool FrameKnown(const QWidget* window) { return window->frameGeometry() != window->geometry(); }

void MoveFrame(QWidget* window, QPoint corner)
{
    // move() works out the inside's place from the frame it knows; before the native window
    // exists it still means the frame's corner, and the window manager keeps to that.
    QWindow* handle = window->windowHandle();
    if (handle != nullptr && window->testAttribute(Qt::WA_WState_Created) && !FrameKnown(window))
        handle->setFramePosition(corner);
    else
        window->move(corner);
}

} // namespace qwerl
