#pragma once

#include "core/sql/TgaSQLExpression.h"
#include "core/sql/TgaSQLTable.h"

namespace core::sql {

enum TgaJoinType { jtUnknown, jtInnerJoin, jtLeftOuterJoin, jtRightOuterJoin, jtFullOuterJoin };
enum TgaJoinParseState { jpsJoinType, jpsJoinTable, jpsOnPredicate };

// One join: its words, the joined table and the ON predicate.
class TgaJoinClause : public TgaSQLStatementPart
{
public:
    explicit TgaJoinClause(TgaCustomSQLStatement *statement);

    TgaJoinType JoinType() const { return m_joinType; }
    TgaJoinParseState parseState() const { return m_parseState; }
    const TgaSQLTable &JoinTable() const { return m_table; }
    const TgaSQLExpression &JoinOnPredicate() const { return m_predicate; }
    bool canEnd() const override;

    static bool isJoinWord(const TokenNode *node);

protected:
    void doAdd(TokenNode *node, int depth, bool unmatched) override;
    void doFinish() override;

private:
    void addJoinWord(TokenNode *node);

    enum class Expect { Start, Join, OuterOrJoin };
    TgaJoinType m_joinType = jtUnknown;
    TgaJoinParseState m_parseState = jpsJoinType;
    Expect m_expect = Expect::Start;
    TgaSQLTable m_table;
    TgaSQLExpression m_predicate;
};

} // namespace core::sql
