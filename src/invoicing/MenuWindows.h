#pragma once

#include <QString>

class QWidget;

namespace context {
class AppContext;
}

namespace invoicing {

// The window that menu key opens inside the main window (key 20); null for a key whose
// window is not here.
QWidget *makeMenuWindow(const QString &key, context::AppContext &context);

} // namespace invoicing
