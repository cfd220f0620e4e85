/*
 * Maps menu keys to the windows of the user area: key 17 builds a window for the main window to
 * host, and key 3 wraps the user editor in a host dialog; any other key gives null.
 */
#include "users/MenuWindows.h"

#include "users/TMenuConfigForm.h"
#include "users/TUserEditForm.h"
#include "widgets/kit/HostDialog.h"

namespace users {

QWidget *makeMenuWindow(const QString &key, context::AppContext &context)
{
    if (key == QLatin1String("17"))
        return new TMenuConfigForm(context);
    return nullptr;
}

std::unique_ptr<QDialog> makeMenuDialog(const QString &key, context::AppContext &context, QWidget *parent)
{
    if (key != QLatin1String("3"))
        return nullptr;
    auto *window = new TUserEditForm(context);
    auto dialog = std::make_unique<widgets::kit::HostDialog>(window, parent);
    dialog->setObjectName(QStringLiteral("UserEditDialog"));
    // The dialog is returned unshown at 900×600; the caller owns it and decides how to show it.
    dialog->resize(900, 600);
    return dialog;
}

} // namespace users
