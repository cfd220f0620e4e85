#pragma once

#include <QString>

class QWidget;

namespace context {
class AppContext;
}

namespace station {

// The station's windows the main menu opens, by menu key; nullptr for a key of another
// subsystem. The caller owns the window.
QWidget *makeMenuWindow(const QString &key, context::AppContext &context);

} // namespace station
