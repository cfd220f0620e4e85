/*
 * Gives the SQL name of each column type as a statement would spell it: a text blob is BLOB
 * SUB_TYPE TEXT, a double is DOUBLE PRECISION.
 */
#include "db/Column.h"

namespace db {

QString columnTypeName(ColumnType type)
{
    switch (type) {
    case ColumnType::Text: return QStringLiteral("TEXT");
    case ColumnType::SmallInt: return QStringLiteral("SMALLINT");
    case ColumnType::Integer: return QStringLiteral("INTEGER");
    case ColumnType::BigInt: return QStringLiteral("BIGINT");
    case ColumnType::Numeric: return QStringLiteral("NUMERIC");
    case ColumnType::Float: return QStringLiteral("FLOAT");
    case ColumnType::Double: return QStringLiteral("DOUBLE PRECISION");
    case ColumnType::Date: return QStringLiteral("DATE");
    case ColumnType::Time: return QStringLiteral("TIME");
    case ColumnType::Timestamp: return QStringLiteral("TIMESTAMP");
    case ColumnType::Boolean: return QStringLiteral("BOOLEAN");
    case ColumnType::TextBlob: return QStringLiteral("BLOB SUB_TYPE TEXT");
    case ColumnType::BinaryBlob: return QStringLiteral("BLOB");
    // Unsupported, and any value outside the enumeration, falls out of the switch to UNSUPPORTED.
    case ColumnType::Unsupported: break;
    }
    return QStringLiteral("UNSUPPORTED");
}

} // namespace db
