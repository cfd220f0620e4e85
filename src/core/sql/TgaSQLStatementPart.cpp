/*
 * Holds the life cycle shared by all statement parts: add marks a part started and passes tokens
 * on, finish runs doFinish once, and restart clears the flags. A placeholder part is started and
 * complete at once. The text helpers render the view, optionally starting after leading keywords.
 */
#include "core/sql/TgaSQLStatementPart.h"

#include "core/sql/SqlParseError.h"

namespace core::sql {

TgaSQLStatementPart::TgaSQLStatementPart(TgaCustomSQLStatement *statement, QLatin1StringView className)
    : m_statement(statement)
    , m_className(className)
{}

void TgaSQLStatementPart::raiseClosed() const
{
    if (m_invalid) {
        throw SqlParseError(QStringLiteral("Cant \"ExecuteTokeAdded\": stament part inavlid, part parser class: \"%1\"")
                                .arg(m_className));
    }
    throw SqlParseError(
        QStringLiteral("Cant \"ExecuteTokeAdded\": stament part parse finished, part parser class: \"%1\"")
            .arg(m_className));
}

void TgaSQLStatementPart::finish()
{
    // Once a part is complete, later calls do nothing, so doFinish runs at most once until
    // restart.
    if (m_complete)
        return;
    doFinish();
    m_complete = true;
}

void TgaSQLStatementPart::makePlaceholder(TokenNode *placeholder)
{
    // The view covers only the placeholder token, and a later add raises because the part is
    // complete.
    view = TokenView{placeholder, placeholder, nullptr};
    m_started = m_complete = true;
}

void TgaSQLStatementPart::restart()
{
    m_started = m_complete = m_invalid = false;
    doRestart();
}

void TgaSQLStatementPart::raiseNotAccepted(const TokenNode *node) const
{
    throw SqlParseError(
        QStringLiteral("Statement part parser \"%1\" does not accept token \"%2\" in it's current state")
            .arg(m_className, node->token.TokenAsString()));
}

QString TgaSQLStatementPart::renderedText() const
{
    return TokenList::render(view.first, view.last);
}

QString TgaSQLStatementPart::textAfterWords(std::initializer_list<QLatin1StringView> words) const
{
    const TokenNode *start = startAfterWords(words);
    return start ? TokenList::render(start, view.last) : QString();
}

const TokenNode *TgaSQLStatementPart::startAfterWords(std::initializer_list<QLatin1StringView> words) const
{
    if (view.empty())
        return nullptr;
    const TokenNode *n = view.first;
    auto pastEnd = [&] { return n == nullptr || n == view.last->next; };
    std::size_t left = words.size();
    for (QLatin1StringView word : words) {
        if (pastEnd() || !n->token.isWord(word))
            break;
        n = n->next;
        // Comments between two keywords go with them; after the last only blanks do.
        const bool skipComments = --left > 0;
        while (!pastEnd() && (n->token.isBlank() || (skipComments && n->token.TokenType == stComment)))
            n = n->next;
    }
    return pastEnd() ? nullptr : n;
}

} // namespace core::sql
