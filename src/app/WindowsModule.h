#pragma once

#include "windows/MenuMakers.h"

namespace app {

// The module of the menu windows, loaded on the first use and kept until the program ends.
class WindowsModule
{
public:
    // Throws when the module cannot be found or loaded; the message names the file.
    static const windows::MenuMakers &makers();
};

} // namespace app
