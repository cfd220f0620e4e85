#pragma once

#include <csignal>
#include <stdexcept>

namespace core::process {

// SIGTERM and SIGINT, the signals that ask a program to end.
sigset_t terminationSignals();
// Holds them back from the calling thread and every thread it starts afterwards.
void blockTerminationSignals();

// Thrown at a checkpoint once SIGTERM or SIGINT has arrived.
class Interrupted : public std::runtime_error
{
public:
    explicit Interrupted(int signal);
    int signal() const { return m_signal; }
    // The exit status a shell expects of a process ended by the signal.
    int exitStatus() const { return 128 + m_signal; }

private:
    int m_signal;
};

// SIGTERM and SIGINT for a tool without a message loop. The signals are held back from
// every thread and taken by one thread of their own, so the handlers the database client
// library installs when it attaches never see them. The first signal asks the work to stop
// at its next checkpoint, where it can undo what is half-done; if the tool has not ended
// when the grace period is over (it may be waiting on a server), or at a second signal,
// the process ends at once.
class TerminationRequest
{
public:
    // Call first thing in main(), before any thread starts, so that all threads inherit
    // the held-back signals.
    static void install(int graceSeconds = 5);
    static bool requested();
    // Throws Interrupted when a signal has arrived.
    static void checkpoint();
};

} // namespace core::process
