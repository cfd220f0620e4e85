#include "app/MenuTable.h"

#include "app/BroadcastEvents.h"
#include "app/TDModule.h"
#include "app/TMainForm.h"
#include "app/TServerForm.h"
#include "invoicing/MenuWindows.h"
#include "maintenance/MenuWindows.h"
#include "masterdata/MenuWindows.h"
#include "query/MenuWindows.h"
#include "reports/MenuWindows.h"
#include "station/MenuWindows.h"
#include "users/MenuWindows.h"
#include "widgets/kit/WindowHost.h"

#include <QDialog>

namespace app {

namespace {

using MakeWindow = QWidget *(*)(const QString &, context::AppContext &);
using MakeDialog = std::unique_ptr<QDialog> (*)(const QString &, context::AppContext &, QWidget *);

// A menu key's window, once inside the main window: its library makes it.
template<MakeWindow make>
void openChild(TMainForm &form, const QString &key)
{
    widgets::kit::WindowHost::openChild(form.MdiArea, key, [&] { return make(key, *form.module()); });
}

template<MakeDialog make>
void runDialog(TMainForm &form, const QString &key)
{
    if (const std::unique_ptr<QDialog> dialog = make(key, *form.module(), &form))
        dialog->exec();
}

const MenuEntry kEntries[] = {
    {"1", MenuEntry::Kind::ModalWindow, [](TMainForm &form, const QString &) { form.OpenUserForm(); }},
    {"2", MenuEntry::Kind::ModalWindow,
     [](TMainForm &form, const QString &) {
         TServerForm window(*form.module(), &form);
         window.exec();
     }},
    {"3", MenuEntry::Kind::ModalWindow,
     [](TMainForm &form, const QString &key) {
         if (form.module()->isMaster())
             runDialog<users::makeMenuDialog>(form, key);
     }},
    {"4", MenuEntry::Kind::ChildWindow, openChild<query::makeMenuWindow>},
    {"5", MenuEntry::Kind::ChildWindow, openChild<query::makeMenuWindow>},
    {"6", MenuEntry::Kind::ChildWindow, openChild<reports::makeMenuWindow>},
    {"7", MenuEntry::Kind::ChildWindow, openChild<masterdata::makeMenuWindow>},
    {"8", MenuEntry::Kind::ChildWindow, openChild<station::makeMenuWindow>},
    {"9", MenuEntry::Kind::ChildWindow, openChild<masterdata::makeMenuWindow>},
    {"10", MenuEntry::Kind::ChildWindow, openChild<masterdata::makeMenuWindow>},
    {"11", MenuEntry::Kind::Broadcast,
     [](TMainForm &form, const QString &) { form.postEvent(QString::fromLatin1(BroadcastEvents::kClose)); }},
    {"13", MenuEntry::Kind::Broadcast,
     [](TMainForm &form, const QString &) { form.postEvent(QString::fromLatin1(BroadcastEvents::kUpdate)); }},
    {"14", MenuEntry::Kind::ChildWindow, openChild<masterdata::makeMenuWindow>},
    {"15", MenuEntry::Kind::ChildWindow, openChild<masterdata::makeMenuWindow>},
    {"16", MenuEntry::Kind::ChildWindow, openChild<station::makeMenuWindow>},
    {"17", MenuEntry::Kind::ChildWindow, openChild<users::makeMenuWindow>},
    {"18", MenuEntry::Kind::ModalWindow, runDialog<maintenance::makeMenuDialog>},
    {"20", MenuEntry::Kind::ChildWindow, openChild<invoicing::makeMenuWindow>},
};

} // namespace

const MenuEntry *MenuTable::find(const QString &key)
{
    for (const MenuEntry &entry : kEntries)
        if (key == QLatin1String(entry.key))
            return &entry;
    return nullptr;
}

} // namespace app
