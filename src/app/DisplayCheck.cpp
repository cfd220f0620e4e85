/*
 * Checks before any window exists whether an X display can be reached, by opening an Xlib
 * connection to DISPLAY when the xcb platform is in use or is the likely choice. problem() then
 * holds the reason or stays empty, and any connection opened is held until destruction.
 */
#include "app/DisplayCheck.h"

// Xlib's macros clash with Qt names: it comes last.
#include <X11/Xlib.h>

namespace app {

DisplayCheck::DisplayCheck()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    // A platform set explicitly to something other than xcb is not checked.
    if (!platform.isEmpty() && !platform.startsWith("xcb"))
        return;
    // With no platform set and a Wayland session present, the check is skipped.
    if (platform.isEmpty() && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return;
    const QByteArray name = qgetenv("DISPLAY");
    if (name.isEmpty()) {
        m_problem = QStringLiteral("no display found; start an X server or set QT_QPA_PLATFORM (e.g. offscreen)");
        return;
    }
    // The connection stays open in m_display until the destructor closes it.
    m_display = XOpenDisplay(name.constData());
    if (!m_display)
        m_problem = QStringLiteral("cannot open the display %1").arg(QString::fromLocal8Bit(name));
}

DisplayCheck::~DisplayCheck()
{
    if (m_display)
        XCloseDisplay(static_cast<Display *>(m_display));
}

} // namespace app
