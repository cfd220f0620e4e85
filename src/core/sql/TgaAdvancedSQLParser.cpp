/*
 * Extends the tokenizer so that every token is also appended to a token list and handed to a
 * statement object, which is chosen from the first word of the text. resetting starts each parse
 * with a new list and no statement. tokenParsed creates the statement and feeds it each token.
 */
#include "core/sql/TgaAdvancedSQLParser.h"

#include "core/sql/TgaDeleteSQLStatement.h"
#include "core/sql/TgaInsertSQLStatement.h"
#include "core/sql/TgaSelectSQLStatement.h"
#include "core/sql/TgaUpdateSQLStatement.h"

using namespace Qt::StringLiterals;

namespace core::sql {

TgaAdvancedSQLParser::TgaAdvancedSQLParser() = default;
TgaAdvancedSQLParser::~TgaAdvancedSQLParser() = default;

void TgaAdvancedSQLParser::parse(const QString &text)
{
    // Line ends become CR LF, the same as for text set through setSQLText.
    setText(joinedLines(text));
    // Reset and NextToken until stEnd, with the per-token step called directly.
    for (Reset(); Token() != stEnd;) {
        scan();
        tokenParsed(currentToken());
    }
}

void TgaAdvancedSQLParser::resetting()
{
    // The statement holds the list by reference, so it is destroyed before the list is replaced.
    m_statement.reset();
    m_tokens = std::make_unique<TokenList>();
    // Token texts are views into the parser's text, and the list keeps that text alive.
    m_tokens->keepText(text());
}

std::unique_ptr<TgaCustomSQLStatement> TgaAdvancedSQLParser::createStatement(const TgaSQLTokenObj &first)
{
    TokenList &tokens = *m_tokens;
    // A leading blank or comment gives a placeholder, which is replaced once the first word
    // arrives.
    if (first.TokenType != stSymbol)
        return std::make_unique<TgaCustomSQLStatement>(sstNoStatementFound, tokens, SymbolQuotes(), nullptr);
    if (first.isWord("SELECT"_L1))
        return std::make_unique<TgaSelectSQLStatement>(tokens, SymbolQuotes(), nullptr);
    if (first.isWord("INSERT"_L1))
        return std::make_unique<TgaInsertSQLStatement>(tokens, SymbolQuotes());
    if (first.isWord("UPDATE"_L1))
        return std::make_unique<TgaUpdateSQLStatement>(tokens, SymbolQuotes());
    if (first.isWord("DELETE"_L1))
        return std::make_unique<TgaDeleteSQLStatement>(tokens, SymbolQuotes());
    // Any other first word, such as CREATE, is kept as an unknown statement.
    return std::make_unique<TgaCustomSQLStatement>(sstUnknown, tokens, SymbolQuotes(), nullptr);
}

void TgaAdvancedSQLParser::tokenParsed(const TgaSQLTokenObj &token)
{
    // Appended first, so the statement receives a node that is already linked into the list.
    TokenNode *node = m_tokens->append(token);
    // Blanks and comments before the first word stay in front of the statement.
    if (!m_statement || m_statement->StatementType() == sstNoStatementFound) [[unlikely]] {
        // Example: "  SELECT a" gives a placeholder for the blank, then a SELECT statement.
        if (!m_statement || token.TokenType == stSymbol)
            m_statement = createStatement(token);
    }
    // Only LEFT and RIGHT matter here; both have four or five letters.
    const qsizetype size = token.text.size();
    if (token.TokenType == stSymbol && (size == 4 || size == 5) &&
        (token.isWord("LEFT"_L1) || token.isWord("RIGHT"_L1)) && nextIsLParen())
        node->beforeParen = true;
    m_statement->addToken(node);
    // The base step then raises OnTokenParsed.
    TgaBasicSQLParser::tokenParsed(token);
}

} // namespace core::sql
