#pragma once

#include <QString>

class QWidget;

namespace context {
class AppContext;
}

namespace masterdata {

// The window that menu key opens inside the main window (keys 7, 9, 10, 14 and 15); null for a key whose
// window is not here.
QWidget *makeMenuWindow(const QString &key, context::AppContext &context);

} // namespace masterdata
