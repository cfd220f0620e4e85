#include "core/sql/TgaSQLSelectFieldList.h"

#include "core/sql/TgaCustomSQLStatement.h"

namespace core::sql {

TgaSQLSelectFieldList::TgaSQLSelectFieldList(TgaCustomSQLStatement *statement)
    : TgaSQLStatementPart(statement, QLatin1StringView("TgaSQLSelectFieldList"))
{
}

void TgaSQLSelectFieldList::setAsString(const QString &value)
{
    m_statement->replacePartText(*this, value);
}

void TgaSQLSelectFieldList::doAdd(TokenNode *, int, bool unmatched)
{
    if (unmatched)
        markInvalid();
}

} // namespace core::sql
