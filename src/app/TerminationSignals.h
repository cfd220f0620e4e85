#pragma once

#include <QObject>

#include <atomic>
#include <thread>

class QSocketNotifier;

namespace app {

// Ends the program in order when SIGTERM or SIGINT arrives. The signals are blocked in
// every thread and taken by one thread of their own, which only writes a byte to a socket;
// the message loop then ends the program as "End Program" does, so the connection is
// detached and nothing is left half-written. A signal delivered into one of the database
// engine's threads would interrupt its waits and end those threads, after which the
// detach never finishes.
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

    // Takes the handlers back. The database client library puts its own in place when it
    // first attaches; they stop its engine but leave the program running.
    static void reclaim();

private:
    void arrived();

    QSocketNotifier *m_notifier;
    std::thread m_waiter;
    std::atomic<bool> m_stopping = false;
};

} // namespace app
