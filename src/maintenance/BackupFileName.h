#pragma once

#include <QDate>
#include <QString>

namespace maintenance {

// Where a backup of a database file goes: beside it, the extension replaced by "BK" and
// the day and month ("SCALE.GDB" on 11 December -> "SCALE.BK1112").
class BackupFileName
{
public:
    static QString forDatabase(const QString &databasePath, const QDate &date);
};

} // namespace maintenance
