#include "core/sql/TgaSQLWhereExpression.h"

#include "core/sql/TgaCustomSQLStatement.h"

using namespace Qt::StringLiterals;

namespace core::sql {

TgaSQLWhereExpression::TgaSQLWhereExpression(TgaCustomSQLStatement *statement)
    : TgaSQLExpression(statement, "TgaSQLWhereExpression"_L1, "WHERE"_L1)
{
}

void TgaSQLWhereExpression::setAsString(const QString &value)
{
    m_statement->replacePartText(*this, TgaCustomSQLStatement::withPrefix(value, "where "_L1));
}

} // namespace core::sql
