#pragma once

#include "core/sql/TSQLToken.h"
#include "core/sql/TgaSQLQuoteInfoItem.h"
#include "core/sql/TgaSQLTokenObj.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace core::sql {

// Splits SQL text into tokens whose texts, concatenated, give the text back unchanged.
// Throws SqlParseError for an unclosed quote or a quote kind of unknown type.
class TgaBasicSQLParser
{
public:
    TgaBasicSQLParser();
    virtual ~TgaBasicSQLParser() = default;

    // Lines are joined with CR LF after each one, the last included.
    QStringList SQLText() const;
    void setSQLText(const QStringList &lines);
    // The text exactly as given, without line joining.
    void setText(const QString &text);
    const QString &text() const { return m_text; }

    QList<TgaSQLQuoteInfoItem> &SymbolQuotes() { return m_quotes; }

    void Reset();
    // After stEnd a further call does nothing and returns stEnd again.
    TSQLToken NextToken();

    const TgaSQLTokenObj &currentToken() const { return m_token; }
    TSQLToken Token() const { return m_token.TokenType; }
    QString TokenString() const { return m_token.TokenString(); }
    QChar StartQuote() const { return m_token.StartQuote; }
    QChar EndQuote() const { return m_token.EndQuote; }
    bool TokenQuoted() const { return m_token.TokenQuoted; }
    // Whether the next character that is not a blank is "(".
    bool nextIsLParen() const;

    std::function<void(const TgaSQLTokenObj &)> OnTokenParsed;

    // Splits text into lines the way line lists do: CR LF, LF and CR each end a line.
    static QStringList splitLines(const QString &text);
    // The same as joining splitLines(text) with CR LF after each line, in one pass.
    static QString joinedLines(const QString &text);

protected:
    // Called by Reset before the first token is read.
    virtual void resetting() {}
    virtual void tokenParsed(const TgaSQLTokenObj &token)
    {
        if (OnTokenParsed)
            OnTokenParsed(token);
    }
    // Reads the next token into currentToken(), without tokenParsed.
    void scan();

private:
    void scanQuoted(qsizetype quoteStart, const TgaSQLQuoteInfoItem &quote);
    const TgaSQLQuoteInfoItem *quoteStartingWith(QChar c) const;

    QString m_text;
    QList<TgaSQLQuoteInfoItem> m_quotes;
    TgaSQLTokenObj m_token;
    qsizetype m_pos = 0;
    bool m_atEnd = false;
};

} // namespace core::sql
