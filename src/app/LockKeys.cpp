/*
 * Fills the caps, num and scroll lock fields of a KeyboardState from the Xkb named indicators of
 * Qt's own X11 connection. Without a Qt application or an X11 display all three become unknown,
 * and any single indicator the server cannot report stays unknown on its own.
 */
#include "app/LockKeys.h"

#include <QGuiApplication>

// Xlib's macros clash with Qt names: it comes last.
#include <X11/XKBlib.h>

namespace app {

namespace {

std::optional<bool> indicator(Display *display, const char *name)
{
    // Passing True does not create the atom: it is 0 when the server knows no indicator by that
    // name.
    const Atom atom = XInternAtom(display, name, True);
    Bool on = False;
    if (atom == 0 || !XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr))
        return std::nullopt;
    return on != False;
}

} // namespace

void LockKeys::read(core::keyboard::KeyboardState &state)
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (!display) {
        state.capsLock = state.numLock = state.scrollLock = std::nullopt;
        return;
    }
    state.capsLock = indicator(display, "Caps Lock");
    state.numLock = indicator(display, "Num Lock");
    state.scrollLock = indicator(display, "Scroll Lock");
}

} // namespace app
