/*
 * Turns SIGTERM and SIGINT into a call on the Qt message loop. A socket pair is the shared state.
 * Its writing end gets one byte per signal, either from the waiter thread that sigwaits on the
 * blocked signals or from the handler that reclaim installs. A QSocketNotifier watches the reading
 * end; on activation it consumes the byte and requests the program's end.
 */
#include "app/TerminationSignals.h"

#include "app/ProgramEnd.h"
#include "core/process/TerminationRequest.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

namespace app {

namespace {

int s_sockets[2] = {-1, -1};

void notify()
{
    // errno is saved because the handler can interrupt code that is about to read it.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(s_sockets[0], &byte, 1);
    errno = saved;
}

// For a thread that was started before the block and so may still take a signal.
void handler(int)
{
    notify();
}

} // namespace

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, s_sockets) != 0)
        qFatal("socketpair for termination signals failed");
    m_notifier = new QSocketNotifier(s_sockets[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::arrived);
    core::process::blockTerminationSignals();
    reclaim();
    m_waiter = std::thread([this] {
        const sigset_t set = core::process::terminationSignals();
        int signal = 0;
        // The loop ends when sigwait fails or once the stopping flag is set.
        while (sigwait(&set, &signal) == 0 && !m_stopping)
            notify();
    });
}

TerminationSignals::~TerminationSignals()
{
    // The flag is set before the waiter is woken, so it leaves its loop instead of writing a byte.
    m_stopping = true;
    pthread_kill(m_waiter.native_handle(), SIGTERM);
    m_waiter.join();
    for (int signal : {SIGTERM, SIGINT})
        std::signal(signal, SIG_DFL);
    ::close(s_sockets[0]);
    ::close(s_sockets[1]);
    s_sockets[0] = s_sockets[1] = -1;
}

void TerminationSignals::reclaim()
{
    // Before the sockets exist, or after the destructor has closed them, no handler is installed.
    if (s_sockets[0] < 0)
        return;
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT})
        ::sigaction(signal, &action, nullptr);
}

void TerminationSignals::arrived()
{
    char byte;
    [[maybe_unused]] const ssize_t read = ::read(s_sockets[1], &byte, 1);
    ProgramEnd::request();
}

} // namespace app
