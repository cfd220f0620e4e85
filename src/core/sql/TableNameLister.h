#pragma once

#include "core/sql/TgaAdvancedSQLParser.h"

#include <QString>

#include <functional>

namespace core::sql {

// Lists the tables of a stored report script for the caption dictionary look-up. One per
// window; its parser is reused on every call.
class TableNameLister
{
public:
    static constexpr int kWarningMilliseconds = 1000;

    // Told the warning text and how long to show it when a script cannot be parsed.
    std::function<void(const QString &text, int milliseconds)> onWarning;

    // Each table's alias, else its name, in single quotes, joined by ",": the inside of an
    // IN list. Empty text, after the warning, if the script cannot be parsed.
    QString GetTableNamesInSQL(const QString &sql);
    // The parser's message when the last script could not be parsed, else empty.
    QString lastError() const { return m_lastError; }

private:
    TgaAdvancedSQLParser m_parser;
    QString m_lastError;
};

} // namespace core::sql
