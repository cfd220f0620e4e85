#include "users/MenuWindows.h"

#include <QDialog>

namespace users {

QWidget *makeMenuWindow(const QString &, context::AppContext &)
{
    return nullptr;
}

std::unique_ptr<QDialog> makeMenuDialog(const QString &, context::AppContext &, QWidget *)
{
    return nullptr;
}

} // namespace users
