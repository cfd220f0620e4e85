#pragma once

#include <QString>

#include <memory>

class QDialog;
class QWidget;

namespace context {
class AppContext;
}

namespace maintenance {

// The dialog that menu key 18 shows over the main window; null for a key whose dialog is
// not here.
std::unique_ptr<QDialog> makeMenuDialog(const QString &key, context::AppContext &context, QWidget *parent);

} // namespace maintenance
