#pragma once

#include <QString>

#include <optional>

namespace core::keyboard {

// The lock keys and the insert mode as the status bar shows them: a lock's name while it
// is on, nothing while it is off or cannot be read, then "INS" or "OVR".
class KeyboardState
{
public:
    std::optional<bool> capsLock;
    std::optional<bool> numLock;
    std::optional<bool> scrollLock;
    bool insertMode = true;

    QString text() const;
};

} // namespace core::keyboard
