#pragma once

// The Motif hints (_MOTIF_WM_HINTS) of a window of fixed size: what the window manager lets the
// user do with it and, to match, which parts of a frame it draws. Qt gives a window with a title
// but no title-bar box the functions alone, and a window manager that reads only the decorations
// (weston's X window manager) then draws every box, the maximise box among them.
#include <Qt>

#include <cstdint>

class QWidget;

namespace qwerl {

struct MotifHints {
    std::uint32_t flags = 0;
    std::uint32_t functions = 0;
    std::uint32_t decorations = 0;
};

// The hints for a fixed window with these title-bar flags: it can be moved, never resized, and
// minimised, maximised or closed only where its flags ask for the box.
MotifHints FixedWindowMotifHints(Qt::WindowFlags flags);

// Gives the window FixedWindowMotifHints each time it is shown, after Qt has written its own; where
// the program does not run on X11 it does nothing.
void KeepFixedWindowMotifHints(QWidget* window);

} // namespace qwerl
