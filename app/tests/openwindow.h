#pragma once

// The program's visible top-level window of a class, or nullptr: how the app tests find the
// windows Application made.
#include <QApplication>
#include <QWidget>

namespace qwerl::testing {

template <class Window>
Window* OpenWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<Window*>(widget); window != nullptr && window->isVisible())
            return window;
    }
    return nullptr;
}

} // namespace qwerl::testing
