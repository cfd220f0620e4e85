/*
 * Parses one FROM or join item in stages. A leading "(" starts a sub-select, whose tokens are
 * skipped up to the ")" at depth 0. Otherwise, names and periods form a reference, and a "(" after
 * the reference makes it a stored procedure call. After the reference, blanks, AS and one name or
 * string give the alias, which finishes the item.
 */
#include "core/sql/TgaSQLTable.h"

#include "core/sql/TgaCustomSQLStatement.h"

using namespace Qt::StringLiterals;

namespace core::sql {

namespace {

bool isName(const TgaSQLTokenObj &t)
{
    return t.TokenType == stSymbol || t.TokenType == stQuotedSymbol;
}

} // namespace

TgaSQLTable::TgaSQLTable(TgaCustomSQLStatement *statement) : TgaSQLStatementPart(statement, "TgaSQLTable"_L1)
{}

QString TgaSQLTable::TablePrefix() const
{
    QString prefix;
    if (!m_name)
        return prefix;
    // For "OWNER . T", this gives "OWNER."; blanks and comments between the names are left out.
    for (const TokenNode *n = m_firstReference; n && n != m_name; n = n->next) {
        if (!n->token.isBlankOrComment())
            prefix += n->token.text;
    }
    return prefix;
}

QString TgaSQLTable::TableName() const
{
    return m_name ? m_name->token.TokenString() : QString();
}

QString TgaSQLTable::TableAlias() const
{
    return m_alias ? m_alias->token.TokenAsString().toString() : QString();
}

bool TgaSQLTable::canEnd() const
{
    // Inside parentheses or just after a period, the item cannot end, so a comma there is not a
    // separator.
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
        // The item registers with the statement at its first real token, before its kind is known.
        m_statement->addTable(this);
        if (t.TokenType == stLParen) {
            m_reference = DataReference::SubSelect;
            m_stage = Stage::Parenthesised;
            return;
        }
        m_stage = Stage::Reference;
        addToReference(node, depth);
        return;
    case Stage::Reference: addToReference(node, depth); return;
    case Stage::Parenthesised:
        if (t.TokenType == stRParen && depth == 0 && !unmatched)
            m_stage = Stage::AfterReference;
        return;
    case Stage::AfterReference: addAfterReference(node); return;
    }
}

void TgaSQLTable::addToReference(TokenNode *node, int depth)
{
    const TgaSQLTokenObj &t = node->token;
    if (t.isBlankOrComment()) {
        m_blankAfterReference = true;
        return;
    }
    const bool mayEnd = m_firstReference && !m_lastWasPeriod;
    // A name or string after a blank ends the reference unless a period came last: in "T X", X is
    // the alias, but in "OWNER. T", T is the name.
    if (m_blankAfterReference && mayEnd && (isName(t) || t.TokenType == stString)) {
        m_stage = Stage::AfterReference;
        addAfterReference(node);
        return;
    }
    if (!m_firstReference && (isName(t) || t.TokenType == stPeriod))
        m_firstReference = node;
    if (isName(t)) {
        m_name = node;
        m_lastWasPeriod = false;
        m_blankAfterReference = false;
        return;
    }
    if (t.TokenType == stPeriod) {
        m_lastWasPeriod = true;
        m_blankAfterReference = false;
        return;
    }
    // A "(" after the reference, as in "P(1)", makes a stored procedure call; TableName is then
    // empty.
    if (t.TokenType == stLParen && depth == 0 && m_firstReference) {
        m_reference = DataReference::StoredProcedure;
        m_name = nullptr;
        m_stage = Stage::Parenthesised;
        return;
    }
    raiseNotAccepted(node);
}

void TgaSQLTable::addAfterReference(TokenNode *node)
{
    const TgaSQLTokenObj &t = node->token;
    if (t.isBlankOrComment() || t.isWord("AS"_L1))
        return;
    if (isName(t) || t.TokenType == stString) {
        m_alias = node;
        finish();
        return;
    }
    // Anything else after the reference marks the item invalid, so the next add raises.
    markInvalid();
}

} // namespace core::sql
