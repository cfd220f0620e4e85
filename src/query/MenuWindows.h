#pragma once

#include <QString>

class QWidget;

namespace context {
class AppContext;
}

namespace query {

// The window that menu key opens inside the main window (keys 4 and 5); null for a key
// whose window is not here.
QWidget *makeMenuWindow(const QString &key, context::AppContext &context);

} // namespace query
