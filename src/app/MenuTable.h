#pragma once

#include <QString>

namespace app {

class TMainForm;

// One line per menu key: what choosing the entry does, mostly handing the key to the
// library of its window. Keys without a line open nothing.
struct MenuEntry
{
    enum class Kind { ChildWindow, ModalWindow, Broadcast };

    const char *key;
    // Modal windows wait for the operator, so the SQL-wait cursor is not shown over them.
    Kind kind;
    void (*run)(TMainForm &form, const QString &key);

    bool modal() const { return kind == Kind::ModalWindow; }
    bool opensWindow() const { return kind != Kind::Broadcast; }
};

class MenuTable
{
public:
    static const MenuEntry *find(const QString &key);
};

} // namespace app
