/*
 * Runs a select through a Statement on the caller's transaction and returns its first row as one
 * value. firstRowSeenElsewhere repeats that read on a second Database, opened from the test
 * database's name and parameters, inside a transaction of its own that it commits afterwards.
 */
#include "FirstRow.h"

#include "TestDatabase.h"

#include "db/Database.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QStringList>

namespace support {

QVariant firstRow(db::Transaction &transaction, const QString &sql)
{
    db::Statement query(transaction, sql);
    query.execute();
    if (!query.fetch())
        return {};
    QVariant value = query.value(0);
    // Only a row with two or more columns becomes text: for example 5, NULL and "x" give
    // "5/null/x". A single column keeps its own type.
    if (query.columnCount() > 1) {
        QStringList texts;
        for (int column = 0; column < query.columnCount(); ++column) {
            const QVariant field = query.value(column);
            texts << (field.isNull() ? QStringLiteral("null") : field.toString());
        }
        value = texts.join(QLatin1Char('/'));
    }
    query.close();
    return value;
}

QVariant firstRowSeenElsewhere(const TestDatabase &database, const QString &sql)
{
    db::Database other(database.name(), database.params());
    other.open();
    db::Transaction transaction(other);
    const QVariant value = firstRow(transaction, sql);
    transaction.commit();
    return value;
}

} // namespace support
