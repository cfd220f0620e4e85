/*
 * Implements the pooled token list: nodes come from fixed chunks of raw slots and are linked or
 * unlinked only by rewiring pointers, while kept texts live in the list so that tokens can view
 * them. insertBefore, linkBefore and unlink maintain the asRead flag, which is cleared whenever
 * text is added or removed. render rebuilds the text of a span by copying contiguous character
 * runs rather than copying token by token.
 */
#include "core/sql/TokenList.h"

#include <QVarLengthArray>

#include <algorithm>

#include <type_traits>

namespace core::sql {

void TokenList::addChunk()
{
    // Slots are freed as raw bytes and never destroyed as nodes, so a node type with a destructor
    // would leak what it owns; the assertion stops such a type from compiling.
    static_assert(std::is_trivially_destructible_v<TokenNode>);
    // The slots are left uninitialised, and newNode constructs each node in place when it hands
    // the slot out. Resetting the count makes the next node take slot 0 of the new chunk.
    m_chunks.push_back(std::make_unique_for_overwrite<Slot[]>(kChunkSize));
    m_usedInChunk = 0;
}

TokenNode *TokenList::insertBefore(TokenNode *pos, const TgaSQLTokenObj &token, bool beforeParen)
{
    TokenNode *node = detached(token, beforeParen);
    // linkBefore always clears the flag, so its earlier value is saved here to be restored for a
    // marker.
    const bool asRead = m_asRead;
    linkBefore(pos, node, node);
    // Empty markers leave the text as read.
    m_asRead = asRead && token.text.isEmpty();
    return node;
}

void TokenList::linkBefore(TokenNode *pos, TokenNode *first, TokenNode *last)
{
    m_asRead = false;
    // A null pos puts the chain after m_last, making it the tail; a chain with no node before it
    // becomes m_first.
    first->prev = pos ? pos->prev : m_last;
    last->next = pos;
    if (first->prev)
        first->prev->next = first;
    else
        m_first = first;
    if (pos)
        pos->prev = last;
    else
        m_last = last;
}

void TokenList::unlink(TokenNode *first, TokenNode *last)
{
    m_asRead = false;
    // The unlinked nodes keep their own outer prev and next pointers, so first..last stays a chain
    // that linkBefore can link in again elsewhere.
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
    // The view is of the copy held in m_texts, not of the argument, so the caller's string may go
    // away.
    return m_texts.emplace_back(text);
}

QString TokenList::render(const TokenNode *first, const TokenNode *last)
{
    QString out;
    // A null first gives an empty string; otherwise the walk stops at last or at the list's end,
    // whichever it meets first.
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
            // A token whose text starts where the previous one ended extends the run. For example,
            // views of characters 0..4 and 4..7 of one text form one run 0..7, while a token
            // viewing a kept text starts a new run.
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
    // The walk has already summed the size, so the result is allocated once and filled run by run.
    out.resize(size);
    QChar *to = out.data();
    for (const Run &run : runs)
        to = std::copy(run.start, run.end, to);
    return out;
}

} // namespace core::sql
