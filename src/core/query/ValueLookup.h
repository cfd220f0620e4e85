#pragma once

#include <QString>

#include <optional>

namespace core::query {

// The distinct values of a condition's field, offered as choices: read from the table and
// field that the field expression names.
struct ValueLookup
{
    QString table;
    QString field;

    // "TABLE.FIELD"; a table named with a trailing 1 to 4 (a second reference to the same
    // table) loses that digit. None without a ".".
    static std::optional<ValueLookup> fromFieldExpression(const QString &expression);
    // The statement, once both names are known to be the database's own.
    QString sql() const;
};

} // namespace core::query
