#pragma once

// The owner of a window that may go before its owner does: one that deletes itself when it closes
// (WA_DeleteOnClose: the calculators, the about box) or one that goes with its Qt parent (a
// progress dialog over a window). It follows the window as a QPointer does, and deletes the window
// still there when the owner goes, without closing it: no close event, so no close handler runs.
#include <QPointer>

namespace qwerl {

template <class Window>
class OwnedWindow {
public:
    OwnedWindow() = default;
    explicit OwnedWindow(Window* window) : m_window(window) {}
    ~OwnedWindow() { delete m_window.data(); }
    OwnedWindow(const OwnedWindow&) = delete;
    OwnedWindow& operator=(const OwnedWindow&) = delete;

    // Takes `window`; the one it had, if still there, is deleted first.
    void reset(Window* window = nullptr)
    {
        delete m_window.data();
        m_window = window;
    }

    // Null once the window has gone.
    Window* get() const { return m_window.data(); }
    operator Window*() const { return m_window.data(); }
    Window* operator->() const { return m_window.data(); }

private:
    QPointer<Window> m_window;
};

} // namespace qwerl
