#pragma once

#include "core/sql/TgaSQLTokenObj.h"

#include <QString>

#include <deque>

namespace core::sql {

struct TokenNode
{
    TgaSQLTokenObj token;
    TokenNode *prev = nullptr;
    TokenNode *next = nullptr;
    // An identifier directly followed (blanks aside) by "(": LEFT( and RIGHT( are the
    // functions of those names, not join words.
    bool beforeParen = false;
};

// A statement's tokens as one doubly linked list. Nodes live in a pool and are only
// unlinked, never freed, so a view onto removed tokens never dangles. The list also keeps
// the texts its tokens view.
class TokenList
{
public:
    TokenNode *first() const { return m_first; }
    TokenNode *last() const { return m_last; }

    TokenNode *append(const TgaSQLTokenObj &token, bool beforeParen = false);
    // pos == nullptr appends.
    TokenNode *insertBefore(TokenNode *pos, const TgaSQLTokenObj &token, bool beforeParen = false);
    // Unlinks first..last (inclusive, in list order).
    void unlink(TokenNode *first, TokenNode *last);
    const QString &keepText(const QString &text);

    static QString render(const TokenNode *first, const TokenNode *last);

private:
    std::deque<TokenNode> m_pool;
    std::deque<QString> m_texts;
    TokenNode *m_first = nullptr;
    TokenNode *m_last = nullptr;
};

} // namespace core::sql
