#pragma once

#include <QObject>

class QSocketNotifier;

namespace app {

// Ends the program in order when SIGTERM or SIGINT arrives: the handler only writes a byte
// to a socket, and the message loop ends the program as "End Program" does, so the
// connection is detached and nothing is left half-written.
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

    // Takes the signals back. The database client library puts its own handlers in place
    // when it first attaches; they stop its engine but leave the program running.
    static void reclaim();

private:
    void arrived();

    QSocketNotifier *m_notifier;
};

} // namespace app
