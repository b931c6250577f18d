#include "tape/keyboardstate.h"

#include <QGuiApplication>

// The Xlib headers define macros (KeyPress, None, Bool, Status) that clash with Qt's names, so
// they come last and stay in this file.
#include <X11/XKBlib.h>

namespace qwerl {

std::optional<bool> ReadNumLock()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return std::nullopt;
    static const Atom numLockAtom = XInternAtom(display, "Num Lock", False);
    int on = 0;
    if (numLockAtom == 0
        || !XkbGetNamedIndicator(display, numLockAtom, nullptr, &on, nullptr, nullptr))
        return std::nullopt;
    return on != 0;
}

} // namespace qwerl
