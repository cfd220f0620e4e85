#pragma once

#include <QString>
#include <QStringList>

namespace core::sql {

// Clause editors for SELECT statements. Everything outside the edited clause comes back as
// written, except that line breaks become CR LF with one after the last line. An empty
// second argument, or a statement that is not a SELECT, returns the text unchanged.
// Parser errors (SqlParseError) reach the caller.
QString SetWhereInSQL(const QString &sql, const QString &condition, bool merge);
QString SetOrderByInSQL(const QString &sql, const QString &orderList, bool append);
// Puts `orderList` in front of the statement's own order, which then only breaks its ties.
QString PrependOrderByInSQL(const QString &sql, const QString &orderList);
QString SetGroupByInSQL(const QString &sql, const QString &selectList, const QString &groupList);

// Fills every "[|...|]" marker with the marker's own condition and `conditionText`.
// Text inserted for one marker is not searched for further markers.
QString ReplaceMarkerInSQL(const QString &sql, const QString &conditionText);

// Puts entry i of `values` in place of "<i>" and entry j of `operators` in place of
// "[j]" (counting from 1). One pass: an inserted value is not searched again, so a value
// that itself contains "<2>" or "[1]" stays as entered.
QString ReplaceParameters(const QString &text, const QStringList &values, const QStringList &operators);

} // namespace core::sql
