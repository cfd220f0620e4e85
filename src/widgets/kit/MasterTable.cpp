/*
 * Builds the user-joined select text after passing the table name and each order-by column through
 * requireIdentifier.
 */
#include "widgets/kit/MasterTable.h"

#include "core/sql/UpdateStatements.h"

namespace widgets::kit {

QString MasterTable::userJoinedSelect(const QString &table, const QString &orderBy)
{
    using core::sql::UpdateStatements;
    // Checked because the table name is pasted directly into the SQL text in three places.
    UpdateStatements::requireIdentifier(table, "table");
    QStringList lines = {
        QStringLiteral("SELECT "),
        table + QStringLiteral(".*,"),
        QStringLiteral("SYS01_USERS.SYS01_ADI,"),
        QStringLiteral("SYS01_USERS.SYS01_SOYADI"),
        QStringLiteral("FROM"),
        table,
        QStringLiteral("LEFT OUTER JOIN SYS01_USERS ON (%1.SYS01_KEY = SYS01_USERS.SYS01_KEY)").arg(table)};
    if (!orderBy.isEmpty()) {
        // Each comma-separated entry is checked after trimming, and orderBy itself is then
        // appended unchanged. For example, "A, B" is checked as A and B and written as "A, B".
        for (const QString &column : orderBy.split(QLatin1Char(',')))
            UpdateStatements::requireIdentifier(column.trimmed(), "column");
        lines << QStringLiteral("ORDER BY") << orderBy;
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace widgets::kit
