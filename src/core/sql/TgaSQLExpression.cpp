/*
 * Expression parts store the keyword that AsString skips and accept every token, marking the part
 * invalid only on a ")" that closes nothing.
 */
#include "core/sql/TgaSQLExpression.h"

namespace core::sql {

TgaSQLExpression::TgaSQLExpression(TgaCustomSQLStatement *statement, QLatin1StringView className,
                                   QLatin1StringView keyword)
    : TgaSQLStatementPart(statement, className)
    , m_keyword(keyword)
{}

void TgaSQLExpression::doAdd(TokenNode *, int, bool unmatched)
{
    if (unmatched)
        markInvalid();
}

} // namespace core::sql
