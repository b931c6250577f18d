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

TerminationWatcher::SignalSockets::SignalSockets()
{
    Q_ASSERT(g_signalSockets[0] == -1);
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, g_signalSockets)
        != 0) {
        qWarning("TerminationWatcher: no socket pair (%s); signals end the program at once",
                 strerror(errno));
        g_signalSockets[0] = g_signalSockets[1] = -1;
        return;
    }
    open = true;
    // A signal before the notifier is made leaves its byte in the socket for the notifier.
    struct sigaction action = {};
    action.sa_handler = WakeEventLoop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : WatchedSignals)
        ::sigaction(signalNumber, &action, nullptr);
}

TerminationWatcher::SignalSockets::~SignalSockets()
{
    if (!open)
        return;
    for (int signalNumber : WatchedSignals)
        ::signal(signalNumber, SIG_DFL);
    ::close(g_signalSockets[0]);
    ::close(g_signalSockets[1]);
    g_signalSockets[0] = g_signalSockets[1] = -1;
}

TerminationWatcher::TerminationWatcher(QObject* parent) : QObject(parent)
{
    if (!m_sockets.open)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(g_signalSockets[1], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &TerminationWatcher::readSignals);
}

// The notifier goes before the sockets it reads (members go in reverse order).
TerminationWatcher::~TerminationWatcher() = default;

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
