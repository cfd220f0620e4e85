#pragma once

#include <QString>
#include <QStringList>

namespace core::sql {

// The four statements that write a window's rows back, all made by one rule from the
// table, its key and its stored columns: insert every stored column from the parameter
// of its name; modify every stored column of the row whose key was :OLD_<key> when read;
// delete that row; refresh one saved row by re-running the main statement, without its
// ORDER BY, for :<key> alone. The names go into the statements' text, so each must be a
// plain identifier; anything else throws SqlParseError.
struct UpdateStatements
{
    QString insertSql;
    QString modifySql;
    QString deleteSql;
    QString refreshSql;

    static UpdateStatements make(const QString &table, const QString &key, const QStringList &stored,
                                 const QString &select);

    // Deletes the rows of a table that belong to one owner row, whose key is :OWNER_KEY and
    // which the table holds in the column; both names are checked as above.
    static QString ownedRowsDelete(const QString &table, const QString &column);

    // A letter, then letters, digits, "_" or "$"; at most 63 characters.
    static bool isPlainIdentifier(const QString &name);
    // The name itself, or SqlParseError naming what it was meant to be.
    static const QString &requireIdentifier(const QString &name, const char *what);
};

} // namespace core::sql
