/*
 * Keeps three process-wide values in function-local statics: a requested flag, the action each
 * request runs (by default exiting the message loop with 0), and a last function. On the first
 * setAtExit, a handler registered with std::atexit runs that last function once.
 */
#include "app/ProgramEnd.h"

#include <QCoreApplication>

#include <cstdlib>
#include <utility>

namespace app {

namespace {

bool &flag()
{
    static bool requested = false;
    return requested;
}

std::function<void()> &action()
{
    static std::function<void()> current = [] { QCoreApplication::exit(0); };
    return current;
}

std::function<void()> &atExit()
{
    static std::function<void()> last;
    return last;
}

void runAtExit()
{
    // The function is taken out before it is called, so it never runs twice.
    if (const std::function<void()> last = std::exchange(atExit(), {}))
        last();
}

} // namespace

void ProgramEnd::setAtExit(std::function<void()> last)
{
    // Registered after the client library was loaded, so it runs before that library's own
    // exit handlers.
    static const bool registered = std::atexit(runAtExit) == 0;
    Q_UNUSED(registered);
    atExit() = std::move(last);
}

void ProgramEnd::request()
{
    flag() = true;
    // With an empty action, a request only sets the flag.
    if (action())
        action()();
}

bool ProgramEnd::requested()
{
    return flag();
}

void ProgramEnd::setAction(std::function<void()> newAction)
{
    action() = std::move(newAction);
}

void ProgramEnd::reset()
{
    // Only the flag is cleared; the action and the at-exit function stay as set.
    flag() = false;
}

} // namespace app
