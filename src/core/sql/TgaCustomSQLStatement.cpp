#include "core/sql/TgaCustomSQLStatement.h"

#include "core/sql/TgaBasicSQLParser.h"
#include "core/sql/TgaSQLStatementPart.h"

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

// New tokens linked among themselves, not yet in the list.
struct Chain
{
    TokenNode *first = nullptr;
    TokenNode *last = nullptr;

    void append(TokenNode *node)
    {
        node->prev = last;
        if (last)
            last->next = node;
        else
            first = node;
        last = node;
    }
};

// Reads `text` onto the end of the chain; the list keeps the text alive.
void readInto(Chain &chain, TokenList &tokens, const QList<TgaSQLQuoteInfoItem> &quotes, const QString &text)
{
    TgaBasicSQLParser tokenizer;
    tokenizer.SymbolQuotes() = quotes;
    tokens.keepText(text);
    tokenizer.setText(text);
    for (tokenizer.Reset(); tokenizer.Token() != stEnd; tokenizer.NextToken()) {
        const TgaSQLTokenObj &t = tokenizer.currentToken();
        const bool function = (t.isWord("LEFT"_L1) || t.isWord("RIGHT"_L1)) && tokenizer.nextIsLParen();
        chain.append(tokens.detached(t, function));
    }
}

// Whether the first character that is not a blank after `node`, in the tokens up to
// `last` and then in `rest`, is "(".
bool lparenFollows(const TokenNode *node, const TokenNode *last, const QString &rest)
{
    for (const TokenNode *n = node; n != last;) {
        n = n->next;
        if (!n->token.text.isEmpty() && n->token.TokenType != stDelimitier)
            return n->token.text.front() == u'(';
    }
    TgaBasicSQLParser tokenizer;
    tokenizer.setText(rest);
    return tokenizer.nextIsLParen();
}

} // namespace

QString statementTypeName(TSQLStatementType type)
{
    static const char *const kNames[] = {"sstSelect", "sstInsert", "sstUpdate",  "sstDelete",          "sstCreate",
                                         "sstAlter",  "sstDrop",   "sstUnknown", "sstNoStatementFound"};
    return QString::fromLatin1(kNames[type]);
}

TgaCustomSQLStatement::TgaCustomSQLStatement(TSQLStatementType type, TokenList &tokens,
                                             const QList<TgaSQLQuoteInfoItem> &quotes, TgaCustomSQLStatement *owner)
    : m_tokens(tokens)
    , m_quotes(quotes)
    , m_owner(owner)
    , m_type(type)
{}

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
    Chain fresh;
    readInto(fresh, m_tokens, m_quotes, text);
    replacePart(part, fresh.first, fresh.last);
}

void TgaCustomSQLStatement::replacePartText(TgaSQLStatementPart &part, const QString &prefix, const TokenNode *kept,
                                            const QString &suffix)
{
    // The last kept token is read again with the suffix, which may lengthen it. Tokens
    // before it read the same in the new text if they are still as the tokenizer read
    // them and the prefix ends in "(", which nothing after it changes.
    const TokenNode *lastKept = nullptr;
    for (const TokenNode *n = kept; n; n = n->next) {
        if (!n->token.text.isEmpty())
            lastKept = n;
        if (n == part.view.last)
            break;
    }
    Chain fresh;
    if (lastKept && m_tokens.asRead())
        readInto(fresh, m_tokens, m_quotes, prefix);
    if (!fresh.last || fresh.last->token.TokenType != stLParen) {
        replacePartText(part, prefix + (kept ? TokenList::render(kept, part.view.last) : QString()) + suffix);
        return;
    }
    for (const TokenNode *n = kept; n != lastKept; n = n->next) {
        const TgaSQLTokenObj &t = n->token;
        const qsizetype size = t.text.size();
        if (size == 0)
            continue;
        // What follows the kept tokens changed: LEFT and RIGHT look at it again.
        const bool function = t.TokenType == stSymbol && (size == 4 || size == 5) &&
            (t.isWord("LEFT"_L1) || t.isWord("RIGHT"_L1)) && lparenFollows(n, lastKept, suffix);
        fresh.append(m_tokens.detached(t, function));
    }
    readInto(fresh, m_tokens, m_quotes, lastKept->token.text.toString() + suffix);
    replacePart(part, fresh.first, fresh.last);
}

void TgaCustomSQLStatement::replacePart(TgaSQLStatementPart &part, TokenNode *first, TokenNode *last)
{
    Chain fresh{first, last};
    if (!fresh.first)
        fresh.append(m_tokens.detached(makeToken(stPlaceHolder, {})));
    if (fresh.last->token.TokenType != stDelimitier)
        fresh.append(m_tokens.detached(makeToken(stDelimitier, m_tokens.keepText(QStringLiteral(" ")))));

    // Parse the new tokens as the part before the list changes, so a failure leaves the
    // statement as it was.
    part.restart();
    int depth = 0;
    for (TokenNode *node = fresh.first; node; node = node->next) {
        bool unmatched = false;
        int at = depth;
        if (node->token.TokenType == stLParen)
            ++depth;
        else if (node->token.TokenType == stRParen && depth == 0)
            unmatched = true;
        else if (node->token.TokenType == stRParen)
            at = --depth;
        part.add(node, at, unmatched);
    }
    part.finish();

    TokenNode *before = part.view.empty() ? part.view.after : part.view.first->prev;
    TokenNode *pos = part.view.empty() ? (before ? before->next : m_tokens.first()) : part.view.last->next;
    if (!part.view.empty())
        m_tokens.unlink(part.view.first, part.view.last);
    if (fresh.first->token.TokenType != stDelimitier && needsSeparator(before))
        m_tokens.insertBefore(pos, makeToken(stDelimitier, m_tokens.keepText(QStringLiteral(" "))));
    m_tokens.linkBefore(pos, fresh.first, fresh.last);
    part.view = TokenView{fresh.first, fresh.last, nullptr};
}

} // namespace core::sql
