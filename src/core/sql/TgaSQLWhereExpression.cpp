#include "core/sql/TgaSQLWhereExpression.h"

#include "core/sql/TgaCustomSQLStatement.h"

namespace core::sql {

TgaSQLWhereExpression::TgaSQLWhereExpression(TgaCustomSQLStatement *statement)
    : TgaSQLExpression(statement, QLatin1StringView("TgaSQLWhereExpression"), QLatin1StringView("WHERE"))
{
}

void TgaSQLWhereExpression::setAsString(const QString &value)
{
    m_statement->replacePartText(*this, TgaCustomSQLStatement::withPrefix(value, QLatin1StringView("where ")));
}

} // namespace core::sql
