#include "core/sql/SqlParseError.h"
#include "core/sql/TgaBasicSQLParser.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <vector>

using namespace core::sql;

namespace {

struct Tok
{
    TSQLToken kind;
    QString text; // rendered
};

std::vector<Tok> tokenize(const QString &sql)
{
    TgaBasicSQLParser parser;
    parser.setText(sql);
    std::vector<Tok> out;
    for (parser.Reset(); parser.Token() != stEnd; parser.NextToken())
        out.push_back({parser.Token(), parser.currentToken().TokenAsString().toString()});
    return out;
}

QString describe(const std::vector<Tok> &tokens)
{
    QStringList parts;
    for (const Tok &t : tokens)
        parts << tokenKindName(t.kind) + QLatin1Char('[') + t.text + QLatin1Char(']');
    return parts.join(QLatin1Char(' '));
}

struct Case
{
    const char *sql;
    std::vector<Tok> expected;
};

} // namespace

TEST(TgaBasicSQLParser, SplitsTextIntoTokenKinds)
{
    const std::vector<Case> cases = {
        {"a  \t\r\nb", {{stSymbol, "a"}, {stDelimitier, "  \t\r\n"}, {stSymbol, "b"}}},
        {"(),.=", {{stLParen, "("}, {stRParen, ")"}, {stComma, ","}, {stPeriod, "."}, {stEQ, "="}}},
        {"/* x */a", {{stComment, "/* x */"}, {stSymbol, "a"}}},
        {"/*/ still */", {{stComment, "/*/ still */"}}},
        {"/* open", {{stComment, "/* open"}}},
        {"-- line\r\nx", {{stComment, "-- line"}, {stDelimitier, "\r\n"}, {stSymbol, "x"}}},
        {"// line\nx", {{stComment, "// line"}, {stDelimitier, "\n"}, {stSymbol, "x"}}},
        {"a-b", {{stSymbol, "a"}, {stOther, "-"}, {stSymbol, "b"}}},
        {"1-2", {{stNumber, "1-2"}}},
        {"12AB", {{stNumber, "12"}, {stSymbol, "AB"}}},
        {"1.5e+3", {{stNumber, "1.5e+3"}}},
        {":P1", {{stParameter, ":P1"}}},
        {":\"Quoted Name\"", {{stParameter, ":\"Quoted Name\""}}},
        {": x", {{stParameter, ":"}, {stDelimitier, " "}, {stSymbol, "x"}}},
        {":,", {{stParameter, ":"}, {stComma, ","}}},
        {":", {{stParameter, ":"}}},
        {":)x", {{stParameter, ":)x"}}},
        {"a::INT", {{stSymbol, "a"}, {stSymbol, "::INT"}}},
        {"$x_1 _y", {{stSymbol, "$x_1"}, {stDelimitier, " "}, {stSymbol, "_y"}}},
        {"ab\"c\"", {{stSymbol, "ab\"c\""}}},
        {"\"My Table\"", {{stQuotedSymbol, "\"My Table\""}}},
        {"'it''s'", {{stString, "'it'"}, {stString, "'s'"}}},
        {"''", {{stString, "''"}}},
        {"a;b", {{stSymbol, "a"}, {stOther, ";"}, {stSymbol, "b"}}},
        {"\u00e9t\u00e9", {{stSymbol, "\u00e9t\u00e9"}}},
        {"\u0418\u043c\u0435", {{stOther, "\u0418"}, {stOther, "\u043c"}, {stOther, "\u0435"}}},
        {"a\u0418", {{stSymbol, "a"}, {stOther, "\u0418"}}},
        {"<>", {{stOther, "<"}, {stOther, ">"}}},
    };
    for (const Case &c : cases) {
        const QString sql = QString::fromUtf8(c.sql);
        EXPECT_EQ(describe(tokenize(sql)), describe(c.expected)) << c.sql;
    }
}

TEST(TgaBasicSQLParser, TokenStringDropsQuotesAndColon)
{
    const struct
    {
        const char *sql;
        QString tokenString;
        bool quoted;
        QChar quote;
    } cases[] = {
        {"\"Name\"", "Name", true, '"'}, {"'text'", "text", true, '\''}, {":PARAM", "PARAM", false, ' '},
        {":'p'", "p", true, '\''},       {"plain", "plain", false, ' '},
    };
    for (const auto &c : cases) {
        TgaBasicSQLParser parser;
        parser.setText(QString::fromUtf8(c.sql));
        parser.Reset();
        EXPECT_EQ(parser.TokenString(), c.tokenString) << c.sql;
        EXPECT_EQ(parser.TokenQuoted(), c.quoted) << c.sql;
        EXPECT_EQ(parser.StartQuote(), c.quote) << c.sql;
        EXPECT_EQ(parser.EndQuote(), c.quote) << c.sql;
    }
}

TEST(TgaBasicSQLParser, RaisesForUnclosedAndUnknownQuotes)
{
    const struct
    {
        const char *sql;
        bool addUnknownBracket;
        const char *message;
    } cases[] = {
        {"SELECT 'open", false, "No end quote (') found in SQL text for start quote (')"},
        {"SELECT \"open", false, "No end quote (\") found in SQL text for start quote (\")"},
        {"x = :'p", false, "No end quote (') found in SQL text for start quote (')"},
        {"SELECT [x]", true, "The type of quote [<text>] is unknown"},
    };
    for (const auto &c : cases) {
        TgaBasicSQLParser parser;
        if (c.addUnknownBracket)
            parser.SymbolQuotes().append({QLatin1Char('['), QLatin1Char(']'), qtUnknown});
        parser.setText(QString::fromUtf8(c.sql));
        try {
            for (parser.Reset(); parser.Token() != stEnd; parser.NextToken()) {}
            ADD_FAILURE() << "no error for " << c.sql;
        } catch (const SqlParseError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
    }
}

TEST(TgaBasicSQLParser, AddedQuoteKindMakesQuotedSymbols)
{
    TgaBasicSQLParser parser;
    parser.SymbolQuotes().append({QLatin1Char('['), QLatin1Char(']'), qtSymbol});
    parser.setText(QStringLiteral("[a b]"));
    parser.Reset();
    EXPECT_EQ(parser.Token(), stQuotedSymbol);
    EXPECT_EQ(parser.TokenString(), QStringLiteral("a b"));
    EXPECT_EQ(parser.EndQuote(), QLatin1Char(']'));
}

TEST(TgaBasicSQLParser, RaisesEventAfterEveryTokenAndStopsAtEnd)
{
    TgaBasicSQLParser parser;
    QStringList seen;
    parser.OnTokenParsed = [&](const TgaSQLTokenObj &t) { seen << tokenKindName(t.TokenType); };
    parser.setText(QStringLiteral("a,1"));
    parser.Reset();
    while (parser.NextToken() != stEnd) {}
    EXPECT_EQ(parser.NextToken(), stEnd);
    EXPECT_EQ(seen, QStringList({"stSymbol", "stComma", "stNumber", "stEnd"}));
}

TEST(TgaBasicSQLParser, SQLTextJoinsLinesWithCrLfAfterEach)
{
    const struct
    {
        QString in;
        QString joined;
    } cases[] = {
        {"", ""},
        {"a", "a\r\n"},
        {"a\nb", "a\r\nb\r\n"},
        {"a\r\n", "a\r\n"},
        {"a\rb\r\n\r\n", "a\r\nb\r\n\r\n"},
        {"\n\r", "\r\n\r\n"},
        {"a\n\nb", "a\r\n\r\nb\r\n"},
        {"a\n", "a\r\n"},
        {"\n", "\r\n"},
    };
    for (const auto &c : cases) {
        TgaBasicSQLParser parser;
        parser.setSQLText(TgaBasicSQLParser::splitLines(c.in));
        EXPECT_EQ(parser.text(), c.joined) << qPrintable(c.in);
        EXPECT_EQ(TgaBasicSQLParser::joinedLines(c.in), c.joined) << qPrintable(c.in);
    }
}
