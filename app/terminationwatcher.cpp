/*
 * A signal handler may do very little, so it writes one byte to a non-blocking socket pair held in
 * file-wide globals, and a QSocketNotifier on the other end lets the event loop run readSignals(),
 * which emits the Qt signal. The pair exists before the handlers are installed, and the handlers
 * are removed before it is closed.
 */
#include "app/terminationwatcher.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qwerl {

namespace {

constexpr int WatchedSignals[] = {SIGTERM, SIGINT, SIGHUP};

// [0] is written by the handler, [1] is read by the notifier.
int g_signalSockets[2] = {-1, -1};

extern "C" void WakeEventLoop(int)
{
    // write() may change errno, which the interrupted code may be about to read.
    const int savedErrno = errno;
    const char byte = 1;
    // Non-blocking: if the socket is full a wake-up is already pending, so losing this byte is
    // fine.
    [[maybe_unused]] const ssize_t written = ::write(g_signalSockets[0], &byte, 1);
    errno = savedErrno;
}

} // namespace

TerminationWatcher::TerminationWatcher(QObject* parent) : QObject(parent)
{
    // The descriptors are file-wide, so a second live watcher would overwrite the first one's
    // pair.
    Q_ASSERT(g_signalSockets[0] == -1);
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, g_signalSockets)
        != 0) {
        qWarning("TerminationWatcher: no socket pair (%s); signals end the program at once",
                 strerror(errno));
        g_signalSockets[0] = g_signalSockets[1] = -1;
        return;
    }
    m_notifier = new QSocketNotifier(g_signalSockets[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationWatcher::readSignals);

    struct sigaction action = {};
    action.sa_handler = WakeEventLoop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : WatchedSignals)
        ::sigaction(signalNumber, &action, nullptr);
}

TerminationWatcher::~TerminationWatcher()
{
    // No notifier means that socketpair() failed and no handler was installed, so there is nothing
    // to undo.
    if (m_notifier == nullptr)
        return;
    for (int signalNumber : WatchedSignals)
        ::signal(signalNumber, SIG_DFL);
    // Deleted by hand while its descriptor is still open; as a child object it would go only after
    // this body had closed the socket.
    delete m_notifier;
    ::close(g_signalSockets[0]);
    ::close(g_signalSockets[1]);
    g_signalSockets[0] = g_signalSockets[1] = -1;
}

void TerminationWatcher::readSignals()
{
    char buffer[16];
    // Empties the socket until the non-blocking read fails, so several signals waiting together
    // cause one emission.
    while (::read(g_signalSockets[1], buffer, sizeof buffer) > 0) {
    }
    emit terminationRequested();
}

} // namespace qwerl
