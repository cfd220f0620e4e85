#include "core/sql/TokenList.h"

#include <QVarLengthArray>

#include <algorithm>

#include <type_traits>

namespace core::sql {

void TokenList::addChunk()
{
    static_assert(std::is_trivially_destructible_v<TokenNode>);
    m_chunks.push_back(std::make_unique_for_overwrite<Slot[]>(kChunkSize));
    m_usedInChunk = 0;
}

TokenNode *TokenList::insertBefore(TokenNode *pos, const TgaSQLTokenObj &token, bool beforeParen)
{
    TokenNode &node = *newNode();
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

QStringView TokenList::keepText(const QString &text)
{
    return m_texts.emplace_back(text);
}

QString TokenList::render(const TokenNode *first, const TokenNode *last)
{
    QString out;
    if (!first)
        return out;
    // Neighbouring tokens of one text lie side by side in it: collect them as runs in
    // one walk, then copy each run at once.
    struct Run
    {
        const QChar *start;
        const QChar *end;
    };
    QVarLengthArray<Run, 32> runs;
    const QChar *runStart = nullptr;
    const QChar *runEnd = nullptr;
    qsizetype size = 0;
    for (const TokenNode *n = first;; n = n->next) {
        const QStringView text = n->token.text;
        if (!text.isEmpty()) {
            if (text.data() != runEnd) {
                if (runEnd)
                    runs.append({runStart, runEnd});
                runStart = text.data();
            }
            runEnd = text.data() + text.size();
            size += text.size();
        }
        if (n == last || !n->next)
            break;
    }
    if (runEnd)
        runs.append({runStart, runEnd});
    out.resize(size);
    QChar *to = out.data();
    for (const Run &run : runs)
        to = std::copy(run.start, run.end, to);
    return out;
}

} // namespace core::sql
