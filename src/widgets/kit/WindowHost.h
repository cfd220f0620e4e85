#pragma once

#include <QString>

#include <functional>

class QMdiArea;
class QWidget;

namespace widgets::kit {

class MasterWindow;

// Where windows live: a menu key's window once inside the main window's MDI area, or a
// window a caller shows modally and reads afterwards.
class WindowHost
{
public:
    // The window of this key: brought to the front when it is open, else made by `make`,
    // put into the area and shown. Closing it destroys it. Null when `make` makes none.
    static QWidget *openChild(QMdiArea *area, const QString &key, const std::function<QWidget *()> &make);
    // Shows the window modally over the caller until it closes, then hands back the key
    // of the row it posted as new (null when none). The window is the caller's again
    // afterwards, hidden and without parent.
    static QVariant runModal(MasterWindow &window, QWidget *caller);
};

} // namespace widgets::kit
