/*
 * Derives the table and field whose distinct values are offered, splitting at the first dot.
 */
#include "core/query/ValueLookup.h"

namespace core::query {

std::optional<ValueLookup> ValueLookup::fromFieldExpression(const QString &expression)
{
    const qsizetype dot = expression.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return std::nullopt;
    QString table = expression.left(dot);
    // For example, CUSTOMER2.NAME gives CUSTOMER and NAME. A one-character table keeps its digit.
    if (table.size() > 1 && QStringLiteral("1234").contains(table.back()))
        table.chop(1);
    return ValueLookup{table, expression.mid(dot + 1)};
}

QString ValueLookup::sql() const
{
    // GROUP BY lists each value once. Both names go into the text unquoted.
    return QStringLiteral("SELECT %1\nFROM %2\nGROUP BY %1").arg(field, table);
}

} // namespace core::query
