/*
 * Builds the status-bar text. A lock that can't be read shows like one that is off: caps on, num
 * unknown, insert off gives "CAPS OVR".
 */
#include "core/keyboard/KeyboardState.h"

#include <QStringList>

namespace core::keyboard {

QString KeyboardState::text() const
{
    QStringList parts;
    if (capsLock.value_or(false))
        parts << QStringLiteral("CAPS");
    if (numLock.value_or(false))
        parts << QStringLiteral("NUM");
    if (scrollLock.value_or(false))
        parts << QStringLiteral("SCRL");
    parts << (insertMode ? QStringLiteral("INS") : QStringLiteral("OVR"));
    return parts.join(QLatin1Char(' '));
}

} // namespace core::keyboard
