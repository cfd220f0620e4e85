#pragma once

#include "core/sql/TokenList.h"

#include <QLatin1StringView>
#include <QString>

#include <initializer_list>

namespace core::sql {

class TgaCustomSQLStatement;

// A stretch of the statement's token list. An empty view inserts after `after`.
struct TokenView
{
    TokenNode *first = nullptr;
    TokenNode *last = nullptr;
    TokenNode *after = nullptr;

    bool empty() const { return first == nullptr; }
    void extend(TokenNode *node)
    {
        if (!first)
            first = node;
        last = node;
    }
};

// A clause or an item inside a clause: a view onto the statement's tokens plus the
// rules for the tokens it takes. Tokens come with their nesting depth inside the part;
// `unmatched` marks a ")" without an open "(".
class TgaSQLStatementPart
{
public:
    TgaSQLStatementPart(TgaCustomSQLStatement *statement, QLatin1StringView className);
    virtual ~TgaSQLStatementPart() = default;
    TgaSQLStatementPart(const TgaSQLStatementPart &) = delete;
    TgaSQLStatementPart &operator=(const TgaSQLStatementPart &) = delete;

    QLatin1StringView className() const { return m_className; }
    bool parseStarted() const { return m_started; }
    bool parseComplete() const { return m_complete; }
    bool invalid() const { return m_invalid; }

    void add(TokenNode *node, int depth, bool unmatched)
    {
        if (m_invalid || m_complete)
            raiseClosed();
        m_started = true;
        doAdd(node, depth, unmatched);
    }
    void finish();
    void makePlaceholder(TokenNode *placeholder);
    // Forgets what was parsed, before the part is parsed again from new text.
    void restart();
    virtual bool canEnd() const { return true; }

    TokenView view;
    // Every token of the stretch rendered.
    QString renderedText() const;

protected:
    virtual void doAdd(TokenNode *node, int depth, bool unmatched) = 0;
    virtual void doFinish() {}
    virtual void doRestart() {}
    void markInvalid() { m_invalid = true; }
    [[noreturn]] void raiseNotAccepted(const TokenNode *node) const;
    [[noreturn]] void raiseClosed() const;
    // The stretch rendered after leading words, each followed by the blanks after it.
    QString textAfterWords(std::initializer_list<QLatin1StringView> words) const;
    // The first token of that text, or nullptr when there is none; it runs to view.last.
    const TokenNode *startAfterWords(std::initializer_list<QLatin1StringView> words) const;

    TgaCustomSQLStatement *m_statement;

private:
    QLatin1StringView m_className;
    bool m_started = false;
    bool m_complete = false;
    bool m_invalid = false;
};

} // namespace core::sql
