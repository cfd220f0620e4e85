#include "core/sql/TgaCustomSQLStatement.h"

#include "core/sql/TgaBasicSQLParser.h"
#include "core/sql/TgaSQLStatementPart.h"

#include <vector>

using namespace Qt::StringLiterals;

namespace core::sql {

namespace {

TgaSQLTokenObj makeToken(TSQLToken kind, QStringView text)
{
    TgaSQLTokenObj t;
    t.TokenType = kind;
    t.text = text;
    return t;
}

// A word token merges with a following word when nothing separates them.
bool needsSeparator(const TokenNode *before)
{
    while (before && before->token.text.isEmpty())
        before = before->prev;
    if (!before)
        return false;
    const TSQLToken kind = before->token.TokenType;
    return kind == stSymbol || kind == stNumber || kind == stParameter;
}

} // namespace

QString statementTypeName(TSQLStatementType type)
{
    static const char *const kNames[] = {"sstSelect", "sstInsert", "sstUpdate",  "sstDelete",
                                         "sstCreate", "sstAlter",  "sstDrop",    "sstUnknown",
                                         "sstNoStatementFound"};
    return QString::fromLatin1(kNames[type]);
}

TgaCustomSQLStatement::TgaCustomSQLStatement(TSQLStatementType type, TokenList &tokens,
                                             const QList<TgaSQLQuoteInfoItem> &quotes,
                                             TgaCustomSQLStatement *owner)
    : m_tokens(tokens)
    , m_quotes(quotes)
    , m_owner(owner)
    , m_type(type)
{
}

TgaCustomSQLStatement::~TgaCustomSQLStatement() = default;

QString TgaCustomSQLStatement::AsString() const
{
    if (!m_owner)
        return TokenList::render(m_tokens.first(), m_tokens.last());
    return TokenList::render(m_first, m_last);
}

void TgaCustomSQLStatement::addToken(TokenNode *node)
{
    track(node);
}

bool TgaCustomSQLStatement::closesAt(const TokenNode *) const
{
    return false;
}

void TgaCustomSQLStatement::addTable(TgaSQLTable *table)
{
    m_allTables.push_back(table);
    if (m_owner)
        m_owner->addTable(table);
}

QString TgaCustomSQLStatement::withPrefix(const QString &value, const QString &prefix)
{
    if (value.trimmed().isEmpty())
        return value;
    if (QStringView(value).left(prefix.size()).compare(prefix, Qt::CaseInsensitive) == 0)
        return value;
    return prefix + value;
}

void TgaCustomSQLStatement::replacePartText(TgaSQLStatementPart &part, const QString &text)
{
    TgaBasicSQLParser tokenizer;
    tokenizer.SymbolQuotes() = m_quotes;
    m_tokens.keepText(text);
    tokenizer.setText(text);
    std::vector<TokenNode> fresh;
    fresh.reserve(std::size_t(text.size()) / 2 + 2);
    for (tokenizer.Reset(); tokenizer.Token() != stEnd; tokenizer.NextToken()) {
        const TgaSQLTokenObj &t = tokenizer.currentToken();
        const bool function = (t.isWord("LEFT"_L1) || t.isWord("RIGHT"_L1)) && tokenizer.nextIsLParen();
        fresh.push_back(TokenNode{t, nullptr, nullptr, function});
    }
    if (fresh.empty())
        fresh.push_back(TokenNode{makeToken(stPlaceHolder, {}), nullptr, nullptr, false});
    if (fresh.back().token.TokenType != stDelimitier)
        fresh.push_back(TokenNode{makeToken(stDelimitier, m_tokens.keepText(QStringLiteral(" "))), nullptr, nullptr, false});

    // Parse the new tokens as the part before the list changes, so a failure leaves the
    // statement as it was.
    for (std::size_t i = 0; i + 1 < fresh.size(); ++i) {
        fresh[i].next = &fresh[i + 1];
        fresh[i + 1].prev = &fresh[i];
    }
    part.restart();
    int depth = 0;
    for (TokenNode &node : fresh) {
        bool unmatched = false;
        int at = depth;
        if (node.token.TokenType == stLParen)
            ++depth;
        else if (node.token.TokenType == stRParen && depth == 0)
            unmatched = true;
        else if (node.token.TokenType == stRParen)
            at = --depth;
        part.add(&node, at, unmatched);
    }
    part.finish();

    TokenNode *before = part.view.empty() ? part.view.after : part.view.first->prev;
    TokenNode *pos = part.view.empty() ? (before ? before->next : m_tokens.first()) : part.view.last->next;
    if (!part.view.empty())
        m_tokens.unlink(part.view.first, part.view.last);
    if (fresh.front().token.TokenType != stDelimitier && needsSeparator(before))
        m_tokens.insertBefore(pos, makeToken(stDelimitier, m_tokens.keepText(QStringLiteral(" "))));
    TokenView view;
    for (const TokenNode &node : fresh)
        view.extend(m_tokens.insertBefore(pos, node.token, node.beforeParen));
    part.view = view;
}

} // namespace core::sql
