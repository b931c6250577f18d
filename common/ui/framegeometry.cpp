#include "common/ui/framegeometry.h"

#include <QApplication>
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

QMargins OuterFrameMargins(QWidget* window)
{
    // Under X11 a window gets its frame only when it is shown.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget* other : windows) {
        if (other != window && other->isVisible() && FrameKnown(other)) {
            const QRect frame = other->frameGeometry();
            const QRect inside = other->geometry();
            return QMargins(inside.left() - frame.left(), inside.top() - frame.top(),
                            frame.right() - inside.right(), frame.bottom() - inside.bottom());
        }
    }
    window->winId();
    return window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
}

QSize OuterFrameSize(QWidget* window)
{
    if (FrameKnown(window))
        return window->frameGeometry().size();
    const QMargins margins = OuterFrameMargins(window);
    return window->size().grownBy(margins);
}

} // namespace qwerl
