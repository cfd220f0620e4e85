/*
 * Parses a stored script with the advanced parser and turns its tables into a quoted,
 * comma-separated list. A parse failure is reported through onWarning and lastError instead.
 */
#include "core/sql/TableNameLister.h"

#include "core/sql/SqlParseError.h"
#include "core/sql/TgaSQLTable.h"

#include <QRegularExpression>

namespace core::sql {

QString TableNameLister::GetTableNamesInSQL(const QString &sql)
{
    // Condition markers of stored scripts are made of these characters.
    QString text = sql;
    // Every [, ], <, > and | is removed before parsing.
    text.remove(QRegularExpression(QStringLiteral("[\\[\\]<>|]")));
    // Cleared first, so an earlier failure is not reported for this script.
    m_lastError.clear();
    try {
        m_parser.parse(text);
        QStringList names;
        for (const TgaSQLTable *table : m_parser.CurrentStatement()->AllTables()) {
            QString name = table->TableAlias().isEmpty() ? table->TableName() : table->TableAlias();
            // Single quotes are doubled, so a'b becomes 'a''b'. Tables aliased o and unaliased
            // Items give 'o','Items'.
            name.replace(QLatin1Char('\''), QLatin1String("''"));
            names << QLatin1Char('\'') + name + QLatin1Char('\'');
        }
        return names.join(QLatin1Char(','));
    } catch (const SqlParseError &error) {
        m_lastError = QString::fromUtf8(error.what());
        if (onWarning)
            onWarning(QStringLiteral("SQL Table Name Sintax Parsing Error"), kWarningMilliseconds);
        return QString();
    }
}

} // namespace core::sql
