#include "core/sql/TokenList.h"

namespace core::sql {

TokenNode *TokenList::append(const TgaSQLTokenObj &token, bool beforeParen)
{
    return insertBefore(nullptr, token, beforeParen);
}

TokenNode *TokenList::insertBefore(TokenNode *pos, const TgaSQLTokenObj &token, bool beforeParen)
{
    TokenNode &node = m_pool.emplace_back();
    node.token = token;
    node.beforeParen = beforeParen;
    node.next = pos;
    node.prev = pos ? pos->prev : m_last;
    if (node.prev)
        node.prev->next = &node;
    else
        m_first = &node;
    if (pos)
        pos->prev = &node;
    else
        m_last = &node;
    return &node;
}

void TokenList::unlink(TokenNode *first, TokenNode *last)
{
    TokenNode *before = first->prev;
    TokenNode *after = last->next;
    if (before)
        before->next = after;
    else
        m_first = after;
    if (after)
        after->prev = before;
    else
        m_last = before;
}

const QString &TokenList::keepText(const QString &text)
{
    return m_texts.emplace_back(text);
}

QString TokenList::render(const TokenNode *first, const TokenNode *last)
{
    QString out;
    if (!first)
        return out;
    for (const TokenNode *n = first;; n = n->next) {
        out += n->token.text;
        if (n == last || !n->next)
            break;
    }
    return out;
}

} // namespace core::sql
