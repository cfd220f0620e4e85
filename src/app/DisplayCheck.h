#pragma once

#include <QString>

namespace app {

// Whether the windows can be shown at all. Without a display the windowing plugin aborts
// the program; this check lets it say why and end with an error instead.
class DisplayCheck
{
public:
    // Empty when a display is there (or another platform was chosen); else what is missing.
    static QString problem();
};

} // namespace app
