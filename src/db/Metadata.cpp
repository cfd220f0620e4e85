/*
 * Lists user relations, generators and procedures, and describes a relation's columns, by querying
 * the system tables through Statements on the transaction the Metadata was given. The three name
 * lists share names(), which runs the query and trims each first-column value, since these names
 * come back padded with spaces. columns() runs its own join instead and turns each row's raw type
 * fields into declaration text through typeText.
 */
#include "db/Metadata.h"

#include "db/Statement.h"

namespace db {

namespace {

// Builds a column's declaration from its stored type code and sizes, following the mapping below.
// An integer type with a negative scale or a positive sub-type becomes DECIMAL when the sub-type
// is 2 and NUMERIC otherwise, with the precision and the scale's magnitude. For example, type 8
// with sub-type 1, precision 9 and scale -2 gives NUMERIC(9,2). Otherwise the integer keeps its
// base name. An unknown code comes out as TYPE n.
QString typeText(int type, int subType, int length, int charLength, int precision, int scale)
{
    auto numeric = [&](const char *base) {
        if (scale < 0 || subType > 0)
            return QStringLiteral("%1(%2,%3)")
                .arg(subType == 2 ? QStringLiteral("DECIMAL") : QStringLiteral("NUMERIC"))
                .arg(precision)
                .arg(-scale);
        return QString::fromLatin1(base);
    };
    switch (type) {
    case 7: return numeric("SMALLINT");
    case 8: return numeric("INTEGER");
    case 16: return numeric("BIGINT");
    case 10: return QStringLiteral("FLOAT");
    case 27: return QStringLiteral("DOUBLE PRECISION");
    case 12: return QStringLiteral("DATE");
    case 13: return QStringLiteral("TIME");
    case 35: return QStringLiteral("TIMESTAMP");
    case 23: return QStringLiteral("BOOLEAN");
    // Character columns prefer the length in characters and fall back to the byte length when it
    // reads as 0, which is also how a null reads.
    case 14: return QStringLiteral("CHAR(%1)").arg(charLength > 0 ? charLength : length);
    case 37: return QStringLiteral("VARCHAR(%1)").arg(charLength > 0 ? charLength : length);
    case 261:
        return subType == 1 ? QStringLiteral("BLOB SUB_TYPE TEXT") : QStringLiteral("BLOB SUB_TYPE %1").arg(subType);
    default: return QStringLiteral("TYPE %1").arg(type);
    }
}

} // namespace

QStringList Metadata::names(const QString &sql) const
{
    Statement query(m_transaction, sql);
    query.execute();
    QStringList result;
    while (query.fetch())
        result << query.value(0).toString().trimmed();
    return result;
}

QStringList Metadata::tables(bool includeViews) const
{
    // Each row is one relation; filtering on a null view BLR keeps only tables. COALESCE lets a
    // null system flag count as a user relation.
    return names(QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS "
                                "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 %1 ORDER BY RDB$RELATION_NAME")
                     .arg(includeViews ? QString() : QStringLiteral("AND RDB$VIEW_BLR IS NULL")));
}

QStringList Metadata::generators() const
{
    return names(QStringLiteral("SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS "
                                "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY RDB$GENERATOR_NAME"));
}

QStringList Metadata::procedures() const
{
    return names(QStringLiteral("SELECT RDB$PROCEDURE_NAME FROM RDB$PROCEDURES "
                                "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY RDB$PROCEDURE_NAME"));
}

QList<ColumnInfo> Metadata::columns(const QString &relation) const
{
    Statement query(m_transaction,
                    QStringLiteral("SELECT RF.RDB$FIELD_NAME, F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE, "
                                   "F.RDB$FIELD_LENGTH, F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_PRECISION, "
                                   "F.RDB$FIELD_SCALE, RF.RDB$NULL_FLAG, F.RDB$COMPUTED_BLR "
                                   "FROM RDB$RELATION_FIELDS RF "
                                   "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                                   "WHERE RF.RDB$RELATION_NAME = :RELATION ORDER BY RF.RDB$FIELD_POSITION"));
    // The name is upper-cased before matching, so it compares against names stored upper-cased.
    query.setParameter(QStringLiteral("RELATION"), relation.toUpper());
    query.execute();
    QList<ColumnInfo> result;
    while (query.fetch()) {
        ColumnInfo info;
        info.name = query.value(0).toString().trimmed();
        info.type = typeText(query.value(1).toInt(), query.value(2).toInt(), query.value(3).toInt(),
                             query.value(4).toInt(), query.value(5).toInt(), query.value(6).toInt());
        // Any non-zero null flag marks the column NOT NULL; a missing flag reads as 0 and so as
        // nullable.
        info.nullable = query.value(7).toInt() == 0;
        // Only computed columns carry a computed expression, so a non-null value there marks one.
        info.computed = !query.isNull(8);
        result << info;
    }
    return result;
}

} // namespace db
