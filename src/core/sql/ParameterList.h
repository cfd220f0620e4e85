#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace core::sql {

struct PositionalSql
{
    QString text;
    QStringList names; // in order of '?'
};

// Replaces each :NAME parameter token (not inside strings, quoted identifiers or
// comments) with '?', keeping every other character. A name may occur several times.
// A quoted parameter (:"Name") gives the name without its quotes. "::" is not a
// parameter, nor is a colon followed by a blank, a comma or a character that cannot start
// a name. Throws SqlParseError for an unclosed quote.
PositionalSql toPositional(const QString &sql);

// Puts in place of each :NAME parameter token, found as toPositional finds them, the text
// given for its name.
QString replaceParameters(const QString &sql, const std::function<QString(const QString &name)> &replacement);

} // namespace core::sql
