/*
 * Parses one join clause from tokens fed in one at a time: the join words, then the joined table,
 * then the ON predicate. Each stage passes its tokens to the matching sub-part. m_parseState
 * tracks the stage and m_expect the words still allowed. doFinish closes whichever sub-part is
 * active.
 */
#include "core/sql/TgaJoinClause.h"

using namespace Qt::StringLiterals;

namespace core::sql {

TgaJoinClause::TgaJoinClause(TgaCustomSQLStatement *statement)
    : TgaSQLStatementPart(statement, "TgaJoinClause"_L1)
    , m_table(statement)
    , m_predicate(statement, "TgaSQLExpression"_L1, "ON"_L1)
{}

// LEFT and RIGHT count as join words only when not marked as calls, so LEFT(a, 1) does not start a
// join.
bool TgaJoinClause::isJoinWordOfSize(const TokenNode *node)
{
    const TgaSQLTokenObj &t = node->token;
    if (t.isWord("LEFT"_L1) || t.isWord("RIGHT"_L1))
        return !node->beforeParen;
    return t.isWord("INNER"_L1) || t.isWord("JOIN"_L1) || t.isWord("FULL"_L1);
}

bool TgaJoinClause::canEnd() const
{
    // The clause can end anywhere except inside a table reference that is not yet complete.
    return m_parseState != jpsJoinTable || m_table.canEnd();
}

void TgaJoinClause::doAdd(TokenNode *node, int depth, bool unmatched)
{
    const TgaSQLTokenObj &t = node->token;
    switch (m_parseState) {
    case jpsJoinType:
        // Blanks and comments between join words are skipped.
        if (!t.isBlankOrComment())
            addJoinWord(node);
        return;
    case jpsJoinTable:
        // Only an ON at depth 0 that the table accepts as its end starts the predicate. An ON
        // inside parentheses stays with the table. The ON itself becomes the predicate's first
        // token.
        if (depth == 0 && !unmatched && t.isWord("ON"_L1) && m_table.canEnd()) {
            m_table.finish();
            m_parseState = jpsOnPredicate;
            m_predicate.view.extend(node);
            m_predicate.add(node, depth, unmatched);
            return;
        }
        // Blanks and comments after a complete table are not given to it.
        if (m_table.parseComplete() && t.isBlankOrComment())
            return;
        m_table.add(node, depth, unmatched);
        return;
    case jpsOnPredicate:
        m_predicate.view.extend(node);
        m_predicate.add(node, depth, unmatched);
        return;
    }
}

void TgaJoinClause::addJoinWord(TokenNode *node)
{
    const TgaSQLTokenObj &t = node->token;
    const bool join = t.isWord("JOIN"_L1);
    // Example: LEFT OUTER JOIN goes from Start to OuterOrJoin to Join, setting jtLeftOuterJoin and
    // then the table stage.
    switch (m_expect) {
    case Expect::Start:
        if (join || t.isWord("INNER"_L1)) {
            m_joinType = jtInnerJoin;
            m_expect = Expect::Join;
        } else if (t.isWord("LEFT"_L1)) {
            m_joinType = jtLeftOuterJoin;
            m_expect = Expect::OuterOrJoin;
        } else if (t.isWord("RIGHT"_L1)) {
            m_joinType = jtRightOuterJoin;
            m_expect = Expect::OuterOrJoin;
        } else if (t.isWord("FULL"_L1)) {
            m_joinType = jtFullOuterJoin;
            m_expect = Expect::OuterOrJoin;
        } else {
            raiseNotAccepted(node);
        }
        // A bare JOIN is an inner join and goes straight to the table.
        if (join)
            m_parseState = jpsJoinTable;
        return;
    case Expect::OuterOrJoin:
        if (t.isWord("OUTER"_L1)) {
            m_expect = Expect::Join;
            return;
        }
        // Without OUTER the word must be JOIN.
        [[fallthrough]];
    case Expect::Join:
        if (!join)
            raiseNotAccepted(node);
        m_parseState = jpsJoinTable;
        return;
    }
}

void TgaJoinClause::doFinish()
{
    // Only the active sub-part is finished; in the join-word stage nothing is.
    if (m_parseState == jpsJoinTable)
        m_table.finish();
    else if (m_parseState == jpsOnPredicate)
        m_predicate.finish();
}

} // namespace core::sql
