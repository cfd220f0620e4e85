#pragma once

#include "core/sql/TgaSQLTokenObj.h"

#include <QString>

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace core::sql {

struct TokenNode
{
    TgaSQLTokenObj token;
    TokenNode *prev = nullptr;
    TokenNode *next = nullptr;
    // LEFT or RIGHT directly followed (blanks aside) by "(": the functions of those
    // names, not join words.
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

    TokenNode *append(const TgaSQLTokenObj &token, bool beforeParen = false)
    {
        TokenNode *node = new (newNode()) TokenNode{token, m_last, nullptr, beforeParen};
        if (m_last)
            m_last->next = node;
        else
            m_first = node;
        m_last = node;
        return node;
    }
    // pos == nullptr appends.
    TokenNode *insertBefore(TokenNode *pos, const TgaSQLTokenObj &token, bool beforeParen = false);
    // A node of the pool that is not in the list yet: chains of them are built and then
    // linked in at once with linkBefore.
    TokenNode *detached(const TgaSQLTokenObj &token, bool beforeParen = false)
    {
        return new (newNode()) TokenNode{token, nullptr, nullptr, beforeParen};
    }
    // Links the chain first..last, already linked among itself, in before pos (nullptr appends).
    void linkBefore(TokenNode *pos, TokenNode *first, TokenNode *last);
    // Unlinks first..last (inclusive, in list order).
    void unlink(TokenNode *first, TokenNode *last);
    // Whether the tokens with text are still exactly those the tokenizer read: nothing
    // with text was put in or taken out since.
    bool asRead() const { return m_asRead; }
    // Keeps the text alive for as long as the list; returns a view of its characters.
    QStringView keepText(const QString &text);

    static QString render(const TokenNode *first, const TokenNode *last);

private:
    // Raw storage for one node.
    void *newNode()
    {
        if (m_usedInChunk == kChunkSize)
            addChunk();
        return &m_chunks.back()[m_usedInChunk++];
    }
    void addChunk();

    // Raw storage: a node is constructed only when it is handed out.
    struct alignas(TokenNode) Slot
    {
        std::byte bytes[sizeof(TokenNode)];
    };
    static constexpr std::size_t kChunkSize = 256;
    std::vector<std::unique_ptr<Slot[]>> m_chunks;
    std::size_t m_usedInChunk = kChunkSize;
    // Tokens view the characters, which stay put when a QString object moves.
    std::vector<QString> m_texts;
    TokenNode *m_first = nullptr;
    TokenNode *m_last = nullptr;
    bool m_asRead = true;
};

} // namespace core::sql
