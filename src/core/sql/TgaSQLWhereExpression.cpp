/*
 * The WHERE part adds a "where " prefix when its text is set, a test for a present condition, and
 * a way to add a condition with AND.
 */
#include "core/sql/TgaSQLWhereExpression.h"

#include "core/sql/TgaCustomSQLStatement.h"

using namespace Qt::StringLiterals;

namespace core::sql {

TgaSQLWhereExpression::TgaSQLWhereExpression(TgaCustomSQLStatement *statement)
    : TgaSQLExpression(statement, "TgaSQLWhereExpression"_L1, "WHERE"_L1)
{}

void TgaSQLWhereExpression::setAsString(const QString &value)
{
    m_statement->replacePartText(*this, TgaCustomSQLStatement::withPrefix(value, "where "_L1));
}

bool TgaSQLWhereExpression::hasCondition() const
{
    const TokenNode *start = startAfterWords({m_keyword});
    // Placeholder tokens carry no text, so a placeholder WHERE reports no condition.
    for (const TokenNode *n = start; n; n = n->next) {
        if (!n->token.text.isEmpty())
            return true;
        if (n == view.last)
            break;
    }
    return false;
}

void TgaSQLWhereExpression::andCondition(const QString &condition)
{
    // The statement gets the new prefix, the first token of the present condition and the closing
    // text, so the present condition is passed as tokens, not as text.
    m_statement->replacePartText(*this, QStringLiteral("where ("), startAfterWords({m_keyword}),
                                 QLatin1String(") AND (") + condition + QLatin1Char(')'));
}

} // namespace core::sql
