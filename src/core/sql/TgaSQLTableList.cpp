/*
 * Splits the FROM list into TgaSQLTable items; the first token that is not a blank, placeholder or
 * comma starts the next item.
 */
#include "core/sql/TgaSQLTableList.h"

using namespace Qt::StringLiterals;

namespace core::sql {

TgaSQLTableList::TgaSQLTableList(TgaCustomSQLStatement *statement)
    : TgaSQLStatementPart(statement, "TgaSQLTableList"_L1)
{}

void TgaSQLTableList::doAdd(TokenNode *node, int depth, bool unmatched)
{
    const TgaSQLTokenObj &t = node->token;
    if (m_current) {
        // A comma inside parentheses or right after a period goes to the item instead.
        if (t.TokenType == stComma && depth == 0 && m_current->canEnd()) {
            m_current->finish();
            m_current = nullptr;
            return;
        }
        m_current->add(node, depth, unmatched);
        // An item finishes itself on its alias, so the next real token starts a new item.
        if (m_current->parseComplete())
            m_current = nullptr;
        return;
    }
    if (t.isBlankOrComment() || t.TokenType == stPlaceHolder || t.TokenType == stComma)
        return;
    m_items.push_back(std::make_unique<TgaSQLTable>(m_statement));
    m_current = m_items.back().get();
    m_current->add(node, depth, unmatched);
}

void TgaSQLTableList::doFinish()
{
    if (m_current)
        m_current->finish();
    m_current = nullptr;
}

} // namespace core::sql
