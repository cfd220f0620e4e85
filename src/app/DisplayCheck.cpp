#include "app/DisplayCheck.h"

// Xlib's macros clash with Qt names: it comes last.
#include <X11/Xlib.h>

namespace app {

QString DisplayCheck::problem()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb"))
        return {};
    if (platform.isEmpty() && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return {};
    const QByteArray name = qgetenv("DISPLAY");
    if (name.isEmpty())
        return QStringLiteral("no display found; start an X server or set QT_QPA_PLATFORM (e.g. offscreen)");
    Display *display = XOpenDisplay(name.constData());
    if (!display)
        return QStringLiteral("cannot open the display %1").arg(QString::fromLocal8Bit(name));
    XCloseDisplay(display);
    return {};
}

} // namespace app
