#pragma once

#include <QString>
#include <QVariant>

namespace db {
class Transaction;
}

namespace support {

// The first row of a select; several columns come back as one text, "a/b/c", an empty one
// as "null"; no row as an invalid value.
QVariant firstRow(db::Transaction &transaction, const QString &sql);

} // namespace support
