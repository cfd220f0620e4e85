#pragma once

#include "core/sql/TgaSQLStatementPart.h"

namespace core::sql {

// A condition or value: HAVING, the ON predicate of a join. The statement tracks
// parentheses and sub-selects; a ")" that closes nothing makes the expression invalid.
class TgaSQLExpression : public TgaSQLStatementPart
{
public:
    explicit TgaSQLExpression(TgaCustomSQLStatement *statement,
                              QLatin1StringView className = QLatin1StringView("TgaSQLExpression"),
                              QLatin1StringView keyword = QLatin1StringView("HAVING"));

    // The text without the leading keyword and the blanks after it.
    QString AsString() const { return textAfterWords({m_keyword}); }

protected:
    void doAdd(TokenNode *node, int depth, bool unmatched) override;

    QLatin1StringView m_keyword;
};

} // namespace core::sql
