#include "app/MenuTable.h"

#include "app/BroadcastEvents.h"
#include "app/TDModule.h"
#include "app/TMainForm.h"
#include "app/TServerForm.h"
#include "maintenance/TBackupForm.h"

#include <iterator>

namespace app {

namespace {

const MenuEntry kEntries[] = {
    {"1", MenuEntry::Kind::ModalWindow, [](TMainForm &form) { form.OpenUserForm(); }},
    {"2", MenuEntry::Kind::ModalWindow,
     [](TMainForm &form) {
         TServerForm window(*form.module(), &form);
         window.exec();
     }},
    {"11", MenuEntry::Kind::Broadcast,
     [](TMainForm &form) { form.postEvent(QString::fromLatin1(BroadcastEvents::kClose)); }},
    {"13", MenuEntry::Kind::Broadcast,
     [](TMainForm &form) { form.postEvent(QString::fromLatin1(BroadcastEvents::kUpdate)); }},
    {"18", MenuEntry::Kind::ModalWindow,
     [](TMainForm &form) {
         maintenance::TBackupForm window(form.module()->ParamMemData, form.module()->IBDatabase, &form);
         window.exec();
     }},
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
