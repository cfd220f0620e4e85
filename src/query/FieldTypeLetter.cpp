/*
 * Converts a column type into the dictionary's type letter with a single switch. The field chooser
 * uses it to tag each chosen column. Kinds the switch does not list fall through to the default
 * branch and give an empty string.
 */
#include "query/FieldTypeLetter.h"

namespace query {

QString fieldTypeLetter(db::ColumnType type)
{
    switch (type) {
    case db::ColumnType::Date:
    case db::ColumnType::Timestamp: return QStringLiteral("D");
    case db::ColumnType::SmallInt:
    case db::ColumnType::Integer:
    case db::ColumnType::BigInt:
    case db::ColumnType::Numeric:
    case db::ColumnType::Float:
    case db::ColumnType::Double: return QStringLiteral("N");
    case db::ColumnType::Text: return QStringLiteral("A");
    default: return QString();
    }
}

} // namespace query
