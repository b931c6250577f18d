#pragma once

// Turns SIGTERM, SIGINT and SIGHUP (the end of the desktop session, Ctrl+C, a closed terminal)
// into a Qt signal on the user-interface thread, so the program can close its windows properly
// instead of dying on the spot. The signal handler only writes a byte to a socket pair; everything
// else happens when the event loop reads it. One watcher at a time; its destructor puts the default
// handlers back.
#include <QObject>

#include <memory>

class QSocketNotifier;

namespace qwerl {

class TerminationWatcher final : public QObject {
    Q_OBJECT
public:
    explicit TerminationWatcher(QObject* parent = nullptr);
    ~TerminationWatcher() override;

signals:
    void terminationRequested();

private:
    // The socket pair the handlers write to, with the handlers: made first, and put back (default
    // handlers, sockets closed) only once the notifier reading them has gone.
    struct SignalSockets {
        SignalSockets();
        ~SignalSockets();
        SignalSockets(const SignalSockets&) = delete;
        SignalSockets& operator=(const SignalSockets&) = delete;
        bool open = false;
    };

    void readSignals();

    SignalSockets m_sockets;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace qwerl
