#include "core/sql/TgaJoinClause.h"

namespace core::sql {

TgaJoinClause::TgaJoinClause(TgaCustomSQLStatement *statement)
    : TgaSQLStatementPart(statement, QLatin1StringView("TgaJoinClause"))
    , m_table(statement)
    , m_predicate(statement, QLatin1StringView("TgaSQLExpression"), QLatin1StringView("ON"))
{
}

bool TgaJoinClause::isJoinWord(const TokenNode *node)
{
    const TgaSQLTokenObj &t = node->token;
    if (t.TokenType != stSymbol)
        return false;
    if (t.isWord(QLatin1StringView("LEFT")) || t.isWord(QLatin1StringView("RIGHT")))
        return !node->beforeParen;
    return t.isWord(QLatin1StringView("INNER")) || t.isWord(QLatin1StringView("JOIN"))
           || t.isWord(QLatin1StringView("FULL"));
}

bool TgaJoinClause::canEnd() const
{
    return m_parseState != jpsJoinTable || m_table.canEnd();
}

void TgaJoinClause::doAdd(TokenNode *node, int depth, bool unmatched)
{
    const TgaSQLTokenObj &t = node->token;
    switch (m_parseState) {
    case jpsJoinType:
        if (!t.isBlankOrComment())
            addJoinWord(node);
        return;
    case jpsJoinTable:
        if (depth == 0 && !unmatched && t.isWord(QLatin1StringView("ON")) && m_table.canEnd()) {
            m_table.finish();
            m_parseState = jpsOnPredicate;
            m_predicate.view.extend(node);
            m_predicate.add(node, depth, unmatched);
            return;
        }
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
    const bool join = t.isWord(QLatin1StringView("JOIN"));
    switch (m_expect) {
    case Expect::Start:
        if (join || t.isWord(QLatin1StringView("INNER"))) {
            m_joinType = jtInnerJoin;
            m_expect = Expect::Join;
        } else if (t.isWord(QLatin1StringView("LEFT"))) {
            m_joinType = jtLeftOuterJoin;
            m_expect = Expect::OuterOrJoin;
        } else if (t.isWord(QLatin1StringView("RIGHT"))) {
            m_joinType = jtRightOuterJoin;
            m_expect = Expect::OuterOrJoin;
        } else if (t.isWord(QLatin1StringView("FULL"))) {
            m_joinType = jtFullOuterJoin;
            m_expect = Expect::OuterOrJoin;
        } else {
            raiseNotAccepted(node);
        }
        if (join)
            m_parseState = jpsJoinTable;
        return;
    case Expect::OuterOrJoin:
        if (t.isWord(QLatin1StringView("OUTER"))) {
            m_expect = Expect::Join;
            return;
        }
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
    if (m_parseState == jpsJoinTable)
        m_table.finish();
    else if (m_parseState == jpsOnPredicate)
        m_predicate.finish();
}

} // namespace core::sql
