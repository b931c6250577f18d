#include "common/ui/framegeometry.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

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

QPoint CornerOnScreen(const QWidget* window, QPoint corner, QSize frame)
{
    const QScreen* screen = QGuiApplication::screenAt(QRect(corner, frame).center());
    if (screen == nullptr)
        screen = window->screen();
    const QRect area = screen->availableGeometry();
    // The right and bottom edges first, so that the left and top edges win when both cannot hold.
    const int left =
        std::max(std::min(corner.x(), area.x() + area.width() - frame.width()), area.x());
    const int top =
        std::max(std::min(corner.y(), area.y() + area.height() - frame.height()), area.y());
    return QPoint(left, top);
}

void MoveFrameOnScreen(QWidget* window, QPoint corner, QSize frame)
{
    MoveFrame(window, CornerOnScreen(window, corner, frame));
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
