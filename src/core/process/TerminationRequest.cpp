/*
 * Sends SIGTERM and SIGINT to one detached thread. install() blocks both signals in the calling
 * thread, and threads it starts later inherit the block. It then starts takeSignals, which waits
 * for the first signal, stores it in s_signal and allows a grace period. requested() and
 * checkpoint() read that shared atomic, so the work sees the signal only when it calls one of
 * them.
 */
#include "core/process/TerminationRequest.h"

#include <atomic>
#include <csignal>
#include <thread>

#include <pthread.h>
#include <unistd.h>

namespace core::process {

namespace {

std::atomic<int> s_signal{0};
std::atomic<bool> s_installed{false};

void takeSignals(int graceSeconds)
{
    const sigset_t set = terminationSignals();
    int signal = 0;
    // sigwait returns nonzero on failure, so the loop repeats until a signal is actually taken.
    while (sigwait(&set, &signal) != 0) {}
    s_signal = signal;
    // A second signal, or the end of the grace period, ends the process as it stands.
    const timespec grace{graceSeconds, 0};
    // Returns at a second signal or when the grace period ends, and the process exits either way.
    // For example, SIGTERM (15) gives status 143.
    sigtimedwait(&set, nullptr, &grace);
    ::_exit(128 + signal);
}

} // namespace

sigset_t terminationSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

void blockTerminationSignals()
{
    const sigset_t set = terminationSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

Interrupted::Interrupted(int signal) : std::runtime_error("interrupted by a signal"), m_signal(signal)
{}

void TerminationRequest::install(int graceSeconds)
{
    // exchange makes every install after the first a no-op, so only one waiting thread is ever
    // started.
    if (s_installed.exchange(true))
        return;
    blockTerminationSignals();
    std::thread(takeSignals, graceSeconds).detach();
}

bool TerminationRequest::requested()
{
    return s_signal != 0;
}

void TerminationRequest::checkpoint()
{
    if (const int signal = s_signal)
        throw Interrupted(signal);
}

} // namespace core::process
