#pragma once

#include <QString>

#include <memory>

class QDialog;
class QWidget;

namespace context {
class AppContext;
}

namespace users {

// The window that menu key 17 opens inside the main window; null for a key whose window is
// not here.
QWidget *makeMenuWindow(const QString &key, context::AppContext &context);
// The dialog that menu key 3 shows over the main window; null for a key whose dialog is not
// here. Who may open it is the menu's decision.
std::unique_ptr<QDialog> makeMenuDialog(const QString &key, context::AppContext &context, QWidget *parent);

} // namespace users
