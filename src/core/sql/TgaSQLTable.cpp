#include "core/sql/TgaSQLTable.h"

#include "core/sql/TgaCustomSQLStatement.h"

namespace core::sql {

namespace {

bool isName(const TgaSQLTokenObj &t)
{
    return t.TokenType == stSymbol || t.TokenType == stQuotedSymbol;
}

} // namespace

TgaSQLTable::TgaSQLTable(TgaCustomSQLStatement *statement)
    : TgaSQLStatementPart(statement, QLatin1StringView("TgaSQLTable"))
{
}

bool TgaSQLTable::canEnd() const
{
    if (m_stage == Stage::Parenthesised)
        return false;
    return !(m_stage == Stage::Reference && m_lastWasPeriod);
}

void TgaSQLTable::doAdd(TokenNode *node, int depth, bool unmatched)
{
    const TgaSQLTokenObj &t = node->token;
    switch (m_stage) {
    case Stage::First:
        if (t.isBlankOrComment())
            return;
        m_statement->addTable(this);
        if (t.TokenType == stLParen) {
            m_reference = DataReference::SubSelect;
            m_stage = Stage::Parenthesised;
            return;
        }
        m_stage = Stage::Reference;
        addToReference(node, depth);
        return;
    case Stage::Reference:
        addToReference(node, depth);
        return;
    case Stage::Parenthesised:
        if (t.TokenType == stRParen && depth == 0 && !unmatched)
            m_stage = Stage::AfterReference;
        return;
    case Stage::AfterReference:
        addAfterReference(node);
        return;
    }
}

void TgaSQLTable::addToReference(TokenNode *node, int depth)
{
    const TgaSQLTokenObj &t = node->token;
    if (t.isBlankOrComment()) {
        m_blankAfterReference = true;
        return;
    }
    const bool mayEnd = !m_written.isEmpty() && !m_lastWasPeriod;
    if (m_blankAfterReference && mayEnd && (isName(t) || t.TokenType == stString)) {
        m_stage = Stage::AfterReference;
        addAfterReference(node);
        return;
    }
    if (isName(t)) {
        m_prefix = m_written;
        m_name = t.TokenString();
        m_written += t.TokenAsString();
        m_lastWasPeriod = false;
        m_blankAfterReference = false;
        return;
    }
    if (t.TokenType == stPeriod) {
        m_written += t.TokenAsString();
        m_lastWasPeriod = true;
        m_blankAfterReference = false;
        return;
    }
    if (t.TokenType == stLParen && depth == 0 && !m_written.isEmpty()) {
        m_reference = DataReference::StoredProcedure;
        m_prefix.clear();
        m_name.clear();
        m_stage = Stage::Parenthesised;
        return;
    }
    raiseNotAccepted(node);
}

void TgaSQLTable::addAfterReference(TokenNode *node)
{
    const TgaSQLTokenObj &t = node->token;
    if (t.isBlankOrComment() || t.isWord(QLatin1StringView("AS")))
        return;
    if (isName(t) || t.TokenType == stString) {
        m_alias = t.TokenAsString().toString();
        finish();
        return;
    }
    markInvalid();
}

} // namespace core::sql
