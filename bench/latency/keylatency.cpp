// Measures from outside how soon a window answers a key: digits are sent with XTest to a mapped
// top-level window with the given title, and each key's latency is the time from sending the key
// press to the window's first XDamage report after it. Before every key the window has been quiet
// (no damage) for QUIET_MS, so each key starts from a window at rest, its earlier key's delayed
// repaints (a released keypad button) included. Run it on an X server without a window manager
// (Xvfb): the probe raises the window and gives it the input focus itself.
//
//   keylatency TITLE KEYS QUIET_MS
// prints one line per key: its latency in milliseconds, or "timeout" when no damage came within a
// second. The key release is sent after the first damage, so its own work is not timed.
#include "bench/startup/windowtitle.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <sys/select.h>

namespace qwerl {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double KeyTimeoutMs = 1000;
constexpr double QuietTimeoutMs = 10000;

double Ms(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The viewable child of the root window with the title; the topmost when there are several.
Window FindWindow(Display* display, const std::string& title)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return 0;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes)
            && attributes.map_state == IsViewable && WindowTitle(display, children[i]) == title)
            found = children[i];
    }
    XFree(children);
    return found;
}

class DamageWatch {
public:
    DamageWatch(Display* display, int damageEvent) : m_display(display), m_damageEvent(damageEvent)
    {}

    // The time of the first damage report before the deadline, if one comes.
    std::optional<Clock::time_point> first(Clock::time_point deadline)
    {
        for (;;) {
            while (XPending(m_display)) {
                XEvent event;
                XNextEvent(m_display, &event);
                if (event.type == m_damageEvent + XDamageNotify)
                    return Clock::now();
            }
            if (!waitForEvents(deadline))
                return std::nullopt;
        }
    }

    // Waits until no damage has come for quietMs; false when the window never rested that long.
    bool quiet(double quietMs)
    {
        const Clock::time_point start = Clock::now();
        Clock::time_point last = start;
        for (;;) {
            const Clock::time_point until =
                last + std::chrono::microseconds(static_cast<long>(quietMs * 1000));
            const std::optional<Clock::time_point> damage = first(until);
            if (!damage)
                return true;
            last = *damage;
            if (Ms(start, last) > QuietTimeoutMs)
                return false;
        }
    }

private:
    // Sleeps until the connection has input or the deadline passes; false at the deadline.
    bool waitForEvents(Clock::time_point deadline)
    {
        const double left = Ms(Clock::now(), deadline);
        if (left <= 0)
            return false;
        const int fd = ConnectionNumber(m_display);
        fd_set set;
        FD_ZERO(&set);
        FD_SET(fd, &set);
        const long us = static_cast<long>(left * 1000);
        timeval tv{us / 1000000, us % 1000000};
        return select(fd + 1, &set, nullptr, nullptr, &tv) > 0;
    }

    Display* m_display;
    int m_damageEvent;
};

int Run(const std::string& title, int keys, double quietMs)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "cannot open the display\n");
        return 2;
    }
    int damageEvent = 0, damageError = 0, xtestEvent = 0, xtestError = 0, major = 0, minor = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)
        || !XTestQueryExtension(display, &xtestEvent, &xtestError, &major, &minor)) {
        std::fprintf(stderr, "the X server lacks DAMAGE or XTEST\n");
        return 2;
    }
    const Window target = FindWindow(display, title);
    if (target == 0) {
        std::fprintf(stderr, "no mapped window titled \"%s\"\n", title.c_str());
        return 1;
    }
    XDamageCreate(display, target, XDamageReportRawRectangles);
    XRaiseWindow(display, target);
    XSetInputFocus(display, target, RevertToParent, CurrentTime);
    XSync(display, False);

    DamageWatch watch(display, damageEvent);
    static constexpr KeySym Digits[] = {XK_1, XK_2, XK_3, XK_4, XK_5, XK_6, XK_7, XK_8, XK_9, XK_0};
    for (int i = 0; i < keys; ++i) {
        if (!watch.quiet(quietMs)) {
            std::fprintf(stderr, "\"%s\" never rested %.0f ms\n", title.c_str(), quietMs);
            return 1;
        }
        const KeyCode code = XKeysymToKeycode(display, Digits[i % 10]);
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XFlush(display);
        const Clock::time_point sent = Clock::now();
        const std::optional<Clock::time_point> damage =
            watch.first(sent + std::chrono::milliseconds(static_cast<long>(KeyTimeoutMs)));
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        XFlush(display);
        if (damage)
            std::printf("%.3f\n", Ms(sent, *damage));
        else
            std::printf("timeout\n");
    }
    XCloseDisplay(display);
    return 0;
}

} // namespace
} // namespace qwerl

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s TITLE KEYS QUIET_MS\n", argv[0]);
        return 2;
    }
    return qwerl::Run(argv[1], std::atoi(argv[2]), std::atof(argv[3]));
}
