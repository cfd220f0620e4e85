#pragma once

#include "core/keyboard/KeyboardState.h"

namespace app {

// Reads the lock keys' lights from the windowing system where it tells them (X11 through
// Xkb); elsewhere they stay unknown.
class LockKeys
{
public:
    static void read(core::keyboard::KeyboardState &state);
};

} // namespace app
