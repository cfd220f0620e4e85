/*
 * Declares the part that parses one join inside the join list: the join type from its leading
 * words, then the joined table, then the ON predicate, with m_parseState telling which of the
 * three is being read. isJoinWord is the cheap test that both the join list and the select
 * statement use to find where a join may begin.
 */
#pragma once

#include "core/sql/TgaSQLExpression.h"
#include "core/sql/TgaSQLTable.h"

namespace core::sql {

enum TgaJoinType { jtUnknown, jtInnerJoin, jtLeftOuterJoin, jtRightOuterJoin, jtFullOuterJoin };
// While a join is still in jpsJoinType, the join list gives any further join word to that join
// instead of starting a new one.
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

    static bool isJoinWord(const TokenNode *node)
    {
        // Every join word has four or five letters; most tokens stop here.
        const TgaSQLTokenObj &t = node->token;
        return t.TokenType == stSymbol && t.text.size() >= 4 && t.text.size() <= 5 && isJoinWordOfSize(node);
    }

protected:
    void doAdd(TokenNode *node, int depth, bool unmatched) override;
    void doFinish() override;

private:
    static bool isJoinWordOfSize(const TokenNode *node);
    void addJoinWord(TokenNode *node);

    enum class Expect { Start, Join, OuterOrJoin };
    TgaJoinType m_joinType = jtUnknown;
    TgaJoinParseState m_parseState = jpsJoinType;
    Expect m_expect = Expect::Start;
    TgaSQLTable m_table;
    TgaSQLExpression m_predicate;
};

} // namespace core::sql
