#pragma once

#include <QString>

#include <memory>

class QDialog;
class QWidget;

namespace context {
class AppContext;
} // namespace context

namespace windows {

using MakeWindow = QWidget *(*)(const QString &key, context::AppContext &context);
using MakeDialog = std::unique_ptr<QDialog> (*)(const QString &key, context::AppContext &context, QWidget *parent);

// What the windows module hands the program: each library's makers of its menu windows.
struct MenuMakers
{
    MakeWindow query;
    MakeWindow reports;
    MakeWindow masterdata;
    MakeWindow station;
    MakeWindow users;
    MakeWindow invoicing;
    MakeDialog usersDialog;
    MakeDialog maintenanceDialog;
};

// The name the program looks the module's makers up by.
inline constexpr char kMenuMakersSymbol[] = "velmorMenuMakers";

} // namespace windows
