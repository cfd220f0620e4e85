/*
 * Maps each menu key to what choosing it does, through a fixed table that find searches in order.
 * Child-window entries hand the key to a WindowsModule maker picked by member pointer, modal
 * entries run a form or dialog and wait, and broadcast entries post a named event through the main
 * window. Keys absent from the table, such as "12" or "19", give nullptr and open nothing.
 */
#include "app/MenuTable.h"

#include "app/BroadcastEvents.h"
#include "app/TDModule.h"
#include "app/TMainForm.h"
#include "app/TServerForm.h"
#include "app/WindowsModule.h"
#include "widgets/kit/WindowHost.h"

#include <QDialog>

namespace app {

namespace {

using windows::MenuMakers;

// A menu key's window, once inside the main window: its library makes it.
template<windows::MakeWindow MenuMakers::*make>
void openChild(TMainForm &form, const QString &key)
{
    // The maker sits in a lambda, so it runs only when WindowHost calls it; it receives the key
    // and the form's module.
    widgets::kit::WindowHost::openChild(form.MdiArea, key,
                                        [&] { return (WindowsModule::makers().*make)(key, *form.module()); });
}

template<windows::MakeDialog MenuMakers::*make>
void runDialog(TMainForm &form, const QString &key)
{
    // A maker may return no dialog, and then nothing is shown; the unique_ptr destroys the dialog
    // once exec returns.
    if (const std::unique_ptr<QDialog> dialog = (WindowsModule::makers().*make)(key, *form.module(), &form))
        dialog->exec();
}

// Several keys share one maker (masterdata serves "7", "9", "10", "14" and "15"), and the key
// passed along is what tells them apart.
const MenuEntry kEntries[] = {
    {"1", MenuEntry::Kind::ModalWindow, [](TMainForm &form, const QString &) { form.OpenUserForm(); }},
    {"2", MenuEntry::Kind::ModalWindow,
     [](TMainForm &form, const QString &) {
         // The settings form lives on the stack and is destroyed when exec returns.
         TServerForm window(*form.module(), &form);
         window.exec();
     }},
    {"3", MenuEntry::Kind::ModalWindow,
     [](TMainForm &form, const QString &key) {
         // Only a master user gets the users dialog; for anyone else choosing "3" does nothing.
         if (form.module()->isMaster())
             runDialog<&MenuMakers::usersDialog>(form, key);
     }},
    {"4", MenuEntry::Kind::ChildWindow, openChild<&MenuMakers::query>},
    {"5", MenuEntry::Kind::ChildWindow, openChild<&MenuMakers::query>},
    {"6", MenuEntry::Kind::ChildWindow, openChild<&MenuMakers::reports>},
    {"7", MenuEntry::Kind::ChildWindow, openChild<&MenuMakers::masterdata>},
    {"8", MenuEntry::Kind::ChildWindow, openChild<&MenuMakers::station>},
    {"9", MenuEntry::Kind::ChildWindow, openChild<&MenuMakers::masterdata>},
    {"10", MenuEntry::Kind::ChildWindow, openChild<&MenuMakers::masterdata>},
    {"11", MenuEntry::Kind::Broadcast,
     [](TMainForm &form, const QString &) { form.postEvent(QString::fromLatin1(BroadcastEvents::kClose)); }},
    {"13", MenuEntry::Kind::Broadcast,
     [](TMainForm &form, const QString &) { form.postEvent(QString::fromLatin1(BroadcastEvents::kUpdate)); }},
    {"14", MenuEntry::Kind::ChildWindow, openChild<&MenuMakers::masterdata>},
    {"15", MenuEntry::Kind::ChildWindow, openChild<&MenuMakers::masterdata>},
    {"16", MenuEntry::Kind::ChildWindow, openChild<&MenuMakers::station>},
    {"17", MenuEntry::Kind::ChildWindow, openChild<&MenuMakers::users>},
    {"18", MenuEntry::Kind::ModalWindow, runDialog<&MenuMakers::maintenanceDialog>},
    {"20", MenuEntry::Kind::ChildWindow, openChild<&MenuMakers::invoicing>},
};

} // namespace

const MenuEntry *MenuTable::find(const QString &key)
{
    // Exact, case-sensitive comparison, and the first match wins.
    for (const MenuEntry &entry : kEntries)
        if (key == QLatin1String(entry.key))
            return &entry;
    return nullptr;
}

} // namespace app
