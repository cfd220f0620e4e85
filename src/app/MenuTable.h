#pragma once

#include <QString>

namespace app {

class TMainForm;

// One line per menu key: what choosing the entry does. Keys without a line open nothing.
struct MenuEntry
{
    const char *key;
    // Modal windows wait for the operator, so the SQL-wait cursor is not shown over them.
    bool modal;
    void (*run)(TMainForm &form);
};

class MenuTable
{
public:
    static const MenuEntry *find(const QString &key);
};

} // namespace app
