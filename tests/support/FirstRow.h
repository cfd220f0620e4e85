#pragma once

#include <QString>
#include <QVariant>

namespace db {
class Transaction;
}

namespace support {

class TestDatabase;

// The first row of a select; several columns come back as one text, "a/b/c", an empty one
// as "null"; no row as an invalid value.
QVariant firstRow(db::Transaction &transaction, const QString &sql);
// The same read as another station makes it: a connection of its own, so only what was
// committed shows.
QVariant firstRowSeenElsewhere(const TestDatabase &database, const QString &sql);

} // namespace support
