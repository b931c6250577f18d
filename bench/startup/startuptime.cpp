// Measures from outside how long a program takes to put its window on the screen: from exec to
// the MapNotify of a top-level window with the given title, and to the last XDamage report of that
// window before it stays quiet. Run it on an X server without a window manager (Xvfb), so the
// program's windows are children of the root window.
//
//   startuptime TITLE QUIET_MS TIMEOUT_MS command [args...]
// prints "mapped_ms painted_ms peak_rss_kib" and ends the program with SIGTERM. TITLE "*" takes the
// first window larger than 50 x 50 pixels, for programs whose title is not known beforehand.
#include "bench/startup/windowtitle.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The child's peak resident set so far (VmHWM), 0 when it cannot be read.
long PeakRssKib(pid_t pid)
{
    const std::string path = "/proc/" + std::to_string(pid) + "/status";
    FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr)
        return 0;
    char line[256];
    long kib = 0;
    while (std::fgets(line, sizeof line, file) != nullptr) {
        if (std::strncmp(line, "VmHWM:", 6) == 0)
            kib = std::atol(line + 6);
    }
    std::fclose(file);
    return kib;
}

bool Matches(Display* display, Window window, const std::string& wanted)
{
    if (wanted != "*")
        return qwerl::WindowTitle(display, window) == wanted;
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.width > 50
           && attributes.height > 50;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s TITLE QUIET_MS TIMEOUT_MS command [args...]\n", argv[0]);
        return 2;
    }
    const std::string wanted = argv[1];
    const double quietMs = std::atof(argv[2]);
    const double timeoutMs = std::atof(argv[3]);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "cannot open the display\n");
        return 2;
    }
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "no DAMAGE extension\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[4], argv + 4);
        _exit(127);
    }
    Window target = 0;
    Clock::time_point mapped{}, lastDamage{};
    bool done = false;
    const int fd = ConnectionNumber(display);
    while (!done) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && target == 0
                && Matches(display, event.xmap.window, wanted)) {
                target = event.xmap.window;
                mapped = lastDamage = Clock::now();
                XDamageCreate(display, target, XDamageReportRawRectangles);
                XFlush(display);
            } else if (target != 0 && event.type == damageEvent + XDamageNotify) {
                lastDamage = Clock::now();
            }
        }
        const Clock::time_point now = Clock::now();
        if (Ms(start, now) > timeoutMs) {
            std::fprintf(stderr, "timed out waiting for \"%s\"\n", wanted.c_str());
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            return 1;
        }
        if (target != 0 && Ms(lastDamage, now) >= quietMs)
            break;
        fd_set set;
        FD_ZERO(&set);
        FD_SET(fd, &set);
        timeval tv{0, 5000};
        select(fd + 1, &set, nullptr, nullptr, &tv);
    }
    std::printf("%.1f %.1f %ld\n", Ms(start, mapped), Ms(start, lastDamage), PeakRssKib(child));
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);
    return 0;
}
