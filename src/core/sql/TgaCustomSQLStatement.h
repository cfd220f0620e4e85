#pragma once

#include "core/sql/TgaSQLQuoteInfoItem.h"
#include "core/sql/TokenList.h"

#include <QList>
#include <QString>

#include <vector>

namespace core::sql {

class TgaSQLStatementPart;
class TgaSQLTable;

enum TSQLStatementType {
    sstSelect,
    sstInsert,
    sstUpdate,
    sstDelete,
    sstCreate,
    sstAlter,
    sstDrop,
    sstUnknown,
    sstNoStatementFound,
};

QString statementTypeName(TSQLStatementType type);

// A parsed statement: a stretch of the shared token list. Statements that the program
// only needs to recognise keep their tokens without taking them apart.
class TgaCustomSQLStatement
{
public:
    TgaCustomSQLStatement(TSQLStatementType type, TokenList &tokens, const QList<TgaSQLQuoteInfoItem> &quotes,
                          TgaCustomSQLStatement *owner);
    virtual ~TgaCustomSQLStatement();
    TgaCustomSQLStatement(const TgaCustomSQLStatement &) = delete;
    TgaCustomSQLStatement &operator=(const TgaCustomSQLStatement &) = delete;

    TSQLStatementType StatementType() const { return m_type; }
    TokenList &CurrentSQL() { return m_tokens; }
    TgaCustomSQLStatement *owner() const { return m_owner; }
    // Tables of this statement and of the statements inside it, in the order read.
    const std::vector<TgaSQLTable *> &AllTables() const { return m_allTables; }
    int StatusCode() const { return m_statusCode; }
    QString AsString() const;

    // Receives each token after it was appended to the token list.
    virtual void addToken(TokenNode *node);
    // Whether `node` is the ")" that closes this statement as a sub-select.
    virtual bool closesAt(const TokenNode *node) const;

    void addTable(TgaSQLTable *table);
    // Replaces the part's tokens by the tokens of `text`, parsed as that part; a blank is
    // appended when the text does not end in one. If parsing fails the statement's tokens
    // stay as they were. A blank also sets the new text off from a word right before it,
    // which would otherwise run into it ("FROM T;" gains "WHERE" before the ";").
    void replacePartText(TgaSQLStatementPart &part, const QString &text);
    // The same with prefix + the text from `kept` to the part's last token + suffix. The
    // kept tokens are taken over instead of being read again; `prefix` must read on its
    // own without error.
    void replacePartText(TgaSQLStatementPart &part, const QString &prefix, const TokenNode *kept,
                         const QString &suffix);
    // The value with `prefix` (lower case) put in front, unless it already starts with
    // it in any case or is blank.
    static QString withPrefix(const QString &value, const QString &prefix);

protected:
    void track(TokenNode *node)
    {
        if (!m_first)
            m_first = node;
        m_last = node;
    }

    TokenList &m_tokens;
    QList<TgaSQLQuoteInfoItem> m_quotes;
    TgaCustomSQLStatement *m_owner;
    TokenNode *m_first = nullptr;
    TokenNode *m_last = nullptr;
    int m_statusCode = 0;

private:
    // Puts the chain first..last (nullptr for none) in place of the part's tokens.
    void replacePart(TgaSQLStatementPart &part, TokenNode *first, TokenNode *last);

    TSQLStatementType m_type;
    std::vector<TgaSQLTable *> m_allTables;
};

} // namespace core::sql
