/*
 * Builds a table's write-back statements from names that are checked before they enter any SQL
 * text. The refresh statement comes from reparsing the window's main SELECT: withoutOrderBy parses
 * it, blanks its ORDER BY and renders it again. make then adds the qualified key condition to that
 * text through SetWhereInSQL.
 */
#include "core/sql/UpdateStatements.h"

#include "core/sql/SqlParseError.h"
#include "core/sql/SqlTextUtils.h"
#include "core/sql/TgaAdvancedSQLParser.h"
#include "core/sql/TgaSelectSQLStatement.h"

#include <QRegularExpression>

namespace core::sql {

namespace {

QString withoutOrderBy(const QString &select)
{
    TgaAdvancedSQLParser parser;
    parser.parse(select);
    // If the parser's current statement is not a SELECT, the cast yields null and the call throws,
    // so a refresh is never built from another kind of statement.
    auto *statement = dynamic_cast<TgaSelectSQLStatement *>(parser.CurrentStatement());
    if (!statement)
        throw SqlParseError(QStringLiteral("The main statement is not a SELECT"));
    // Setting the clause's text to empty drops ORDER BY from the rendered statement, since a
    // refresh reads a single row.
    statement->OrderByClause().setAsString(QString());
    return statement->AsString();
}

} // namespace

bool UpdateStatements::isPlainIdentifier(const QString &name)
{
    // The pattern is anchored at both ends and compiled only once. For example, "CAR01" matches,
    // while "1CAR", "A B" and a 64-character name do not.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
    return identifier.match(name).hasMatch();
}

const QString &UpdateStatements::requireIdentifier(const QString &name, const char *what)
{
    if (!isPlainIdentifier(name))
        throw SqlParseError(QStringLiteral("Invalid %1 name \"%2\"").arg(QString::fromLatin1(what), name));
    return name;
}

QString UpdateStatements::ownedRowsDelete(const QString &table, const QString &column)
{
    return QStringLiteral("DELETE FROM %1 WHERE %2 = :OWNER_KEY")
        .arg(requireIdentifier(table, "table"), requireIdentifier(column, "column"));
}

UpdateStatements UpdateStatements::make(const QString &table, const QString &key, const QStringList &stored,
                                        const QString &select)
{
    // Table and key are checked first, so the empty-list message always names a valid table.
    requireIdentifier(table, "table");
    requireIdentifier(key, "key column");
    if (stored.isEmpty())
        throw SqlParseError(QStringLiteral("Table %1 has no stored columns").arg(table));
    QStringList parameters;
    QStringList assignments;
    for (const QString &column : stored) {
        requireIdentifier(column, "column");
        // For stored = {A, B}, the parameters become ":A, :B" and the assignments "A = :A, B =
        // :B".
        parameters << QLatin1Char(':') + column;
        assignments << column + QStringLiteral(" = :") + column;
    }
    // Both %1 take the key, so key K gives " WHERE K = :OLD_K". Modify and delete share it and
    // therefore address the row by the key it had when read.
    const QString byOldKey = QStringLiteral(" WHERE %1 = :OLD_%1").arg(key);
    UpdateStatements statements;
    statements.insertSql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(table, stored.join(QStringLiteral(", ")), parameters.join(QStringLiteral(", ")));
    statements.modifySql =
        QStringLiteral("UPDATE %1 SET %2").arg(table, assignments.join(QStringLiteral(", "))) + byOldKey;
    statements.deleteSql = QStringLiteral("DELETE FROM %1").arg(table) + byOldKey;
    // Qualified, since a joined table may carry a column of the same name.
    statements.refreshSql = SetWhereInSQL(withoutOrderBy(select), QStringLiteral("%1.%2 = :%2").arg(table, key), false);
    return statements;
}

} // namespace core::sql
