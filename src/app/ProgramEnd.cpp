#include "app/ProgramEnd.h"

#include <QCoreApplication>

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

} // namespace

void ProgramEnd::request()
{
    flag() = true;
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
    flag() = false;
}

} // namespace app
