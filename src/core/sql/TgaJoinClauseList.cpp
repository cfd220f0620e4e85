/*
 * Splits the tokens after the FROM list into joins: a TgaJoinClause is created at each top-level
 * join word, and every later token extends its view and is then parsed by it.
 */
#include "core/sql/TgaJoinClauseList.h"

using namespace Qt::StringLiterals;

namespace core::sql {

TgaJoinClauseList::TgaJoinClauseList(TgaCustomSQLStatement *statement)
    : TgaSQLStatementPart(statement, "TgaJoinClauseList"_L1)
{}

void TgaJoinClauseList::doAdd(TokenNode *node, int depth, bool unmatched)
{
    TgaJoinClause *current = m_items.empty() ? nullptr : m_items.back().get();
    // In LEFT OUTER JOIN, the words OUTER and JOIN arrive while the join is still reading its
    // type, so they stay with that join.
    const bool startsJoin = depth == 0 && !unmatched && TgaJoinClause::isJoinWord(node) &&
        (!current || current->parseState() != jpsJoinType);
    if (startsJoin) {
        if (current)
            current->finish();
        m_items.push_back(std::make_unique<TgaJoinClause>(m_statement));
        current = m_items.back().get();
    }
    // Before the first join, only blanks and comments are accepted.
    if (!current) {
        if (!node->token.isBlankOrComment())
            raiseNotAccepted(node);
        return;
    }
    current->view.extend(node);
    current->add(node, depth, unmatched);
}

void TgaJoinClauseList::doFinish()
{
    if (!m_items.empty())
        m_items.back()->finish();
}

} // namespace core::sql
