#pragma once

#include "core/sql/TgaJoinClause.h"

#include <memory>
#include <vector>

namespace core::sql {

// The joins after the FROM list; a join word after a join's JOIN starts the next join.
class TgaJoinClauseList : public TgaSQLStatementPart
{
public:
    explicit TgaJoinClauseList(TgaCustomSQLStatement *statement);

    const std::vector<std::unique_ptr<TgaJoinClause>> &items() const { return m_items; }
    QString AsString() const { return renderedText(); }
    bool canEnd() const override { return m_items.empty() || m_items.back()->canEnd(); }

protected:
    void doAdd(TokenNode *node, int depth, bool unmatched) override;
    void doFinish() override;

private:
    std::vector<std::unique_ptr<TgaJoinClause>> m_items;
};

} // namespace core::sql
