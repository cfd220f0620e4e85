/*
 * Checks TgaAdvancedSQLParser and the statement objects it builds. parse picks a statement class
 * from the first keyword and splits a SELECT into field, where, group by, having and order by
 * clauses. Clauses not present are held as placeholder tokens in the token list. Each clause can
 * read its text back with AsString and replace it with setAsString, after which the statement's
 * AsString re-emits the whole text. The helpers turn parse results into comparable strings:
 * parseError gives a message, layout gives the token text with placeholders named, and tableNames
 * gives the table list. Tests also pin the exact error messages, rollback on a failed edit and the
 * limit on sub-select nesting.
 */
#include "core/sql/SqlParseError.h"
#include "core/sql/TgaAdvancedSQLParser.h"
#include "core/sql/TgaSelectSQLStatement.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace core::sql;

namespace {

// parse may throw SqlParseError. The dynamic_cast gives nullptr for statements that are not a
// TgaSelectSQLStatement, which callers catch with ASSERT_NE before dereferencing.
TgaSelectSQLStatement *parseSelect(TgaAdvancedSQLParser &parser, const QString &sql)
{
    parser.parse(sql);
    return dynamic_cast<TgaSelectSQLStatement *>(parser.CurrentStatement());
}

QString parseError(const QString &sql)
{
    // A fresh parser for each call, so no state carries over between rows. A clean parse returns
    // "<no error>", letting expectations compare one string.
    TgaAdvancedSQLParser parser;
    try {
        parser.parse(sql);
    } catch (const SqlParseError &e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

// The statement's tokens with each placeholder named after the clause it stands for.
QString layout(TgaSelectSQLStatement &s)
{
    QString out;
    // Walks the statement's token list through next. Tokens are joined as they are, so the result
    // shows the exact spacing and \r\n the parser keeps.
    for (const TokenNode *n = s.CurrentSQL().first(); n; n = n->next) {
        if (n->token.TokenType == stSubStatementEnd) {
            out += QLatin1String("[E]");
            continue;
        }
        if (n->token.TokenType != stPlaceHolder) {
            out += n->token.text;
            continue;
        }
        // Placeholders are told apart only by pointer identity with each clause's first token. A
        // placeholder owned by a union part or sub-select matches none of this statement's clauses
        // and shows as [?].
        if (n == s.WhereClause().view.first)
            out += QLatin1String("[W]");
        else if (n == s.GroupByClause().view.first)
            out += QLatin1String("[G]");
        else if (n == s.HavingClause().view.first)
            out += QLatin1String("[H]");
        else if (n == s.OrderByClause().view.first)
            out += QLatin1String("[O]");
        else
            out += QLatin1String("[?]");
    }
    return out;
}

QStringList tableNames(const TgaCustomSQLStatement &s)
{
    QStringList out;
    for (const TgaSQLTable *t : s.AllTables())
        out << t->TablePrefix() + QLatin1Char('|') + t->TableName() + QLatin1Char('|') + t->TableAlias();
    return out;
}

} // namespace

TEST(TgaAdvancedSQLParser, ChoosesStatementClassByFirstWord)
{
    const struct
    {
        const char *sql;
        TSQLStatementType type;
    } cases[] = {
        {"SELECT * FROM T", sstSelect},
        {"select * from t", sstSelect},
        {"  /* leading */ -- note\nSeLeCt * FROM T", sstSelect},
        {"UPDATE T SET A = (SELECT 1 FROM U)", sstUpdate},
        {"DELETE FROM T WHERE A = 1", sstDelete},
        {"INSERT INTO T (A) SELECT A FROM U", sstInsert},
        {"WITH X AS (SELECT 1 FROM T) SELECT * FROM X", sstUnknown},
        {"EXECUTE PROCEDURE P", sstUnknown},
        {"( 1 )", sstNoStatementFound},
        {"", sstNoStatementFound},
    };
    for (const auto &c : cases) {
        TgaAdvancedSQLParser parser;
        parser.parse(QString::fromUtf8(c.sql));
        ASSERT_NE(parser.CurrentStatement(), nullptr) << c.sql;
        EXPECT_EQ(statementTypeName(parser.CurrentStatement()->StatementType()), statementTypeName(c.type)) << c.sql;
    }
}

TEST(TgaAdvancedSQLParser, ReadsClauseTextsAndKeepsText)
{
    // Clause texts keep the original tokens, comments included. The last clause of the text ends
    // in \r\n and the others in one blank, so the where clause of "WHERE B = 1 -- note\nORDER BY
    // A" reads "B = 1 -- note\r\n". FROM inside EXTRACT and LEFT or RIGHT used as functions do not
    // end the field list. FIRST and SKIP stay in the fields, and ROWS stays in the order by
    // clause.
    const struct
    {
        const char *sql;
        const char *fields;
        const char *where;
        const char *groupBy;
        const char *having;
        const char *orderBy;
    } cases[] = {
        {"SELECT A, B FROM T", "A, B ", "", "", "", ""},
        {"SELECT A FROM T WHERE B = 1", "A ", "B = 1\r\n", "", "", ""},
        {"SELECT A FROM T where  B = 1 ORDER BY A DESC", "A ", "B = 1 ", "", "", "A DESC\r\n"},
        {"SELECT A, COUNT(*) FROM T GROUP BY A HAVING COUNT(*) > 1 ORDER BY 2", "A, COUNT(*) ", "", "A ",
         "COUNT(*) > 1 ", "2\r\n"},
        {"SELECT A /* c */ FROM T WHERE B = 1 -- note\nORDER BY A", "A /* c */ ", "B = 1 -- note\r\n", "", "", "A\r\n"},
        {"SELECT A FROM T ORDER /* x */ BY\nA NULLS LAST", "A ", "", "", "", "A NULLS LAST\r\n"},
        {"SELECT A FROM T WHERE B IN (SELECT B FROM U WHERE C = 1) ORDER BY A", "A ",
         "B IN (SELECT B FROM U WHERE C = 1) ", "", "", "A\r\n"},
        {"SELECT EXTRACT(YEAR FROM D) FROM T", "EXTRACT(YEAR FROM D) ", "", "", "", ""},
        {"SELECT LEFT(N, 2), RIGHT (N, 1) FROM T WHERE LEFT(N, 1) = 'A'", "LEFT(N, 2), RIGHT (N, 1) ",
         "LEFT(N, 1) = 'A'\r\n", "", "", ""},
        {"SELECT FIRST 10 SKIP 5 A FROM T ORDER BY A ROWS 1 TO 10", "FIRST 10 SKIP 5 A ", "", "", "",
         "A ROWS 1 TO 10\r\n"},
        {"SELECT A FROM T WHERE B = :P1 AND C = 'x'';y'", "A ", "B = :P1 AND C = 'x'';y'\r\n", "", "", ""},
    };
    for (const auto &c : cases) {
        TgaAdvancedSQLParser parser;
        const QString sql = QString::fromUtf8(c.sql);
        TgaSelectSQLStatement *s = parseSelect(parser, sql);
        ASSERT_NE(s, nullptr) << c.sql;
        EXPECT_EQ(s->StatementFields().AsString(), QString::fromUtf8(c.fields)) << c.sql;
        EXPECT_EQ(s->WhereClause().AsString(), QString::fromUtf8(c.where)) << c.sql;
        EXPECT_EQ(s->GroupByClause().AsString(), QString::fromUtf8(c.groupBy)) << c.sql;
        EXPECT_EQ(s->HavingClause().AsString(), QString::fromUtf8(c.having)) << c.sql;
        EXPECT_EQ(s->OrderByClause().AsString(), QString::fromUtf8(c.orderBy)) << c.sql;
        // Parsing must round-trip: the statement re-emits the same text the parser holds.
        EXPECT_EQ(s->AsString(), parser.text()) << c.sql;
        EXPECT_EQ(s->StatementState(), sssStatementComplete) << c.sql;
    }
}

TEST(TgaAdvancedSQLParser, PutsPlaceholdersWhereAbsentClausesBelong)
{
    const struct
    {
        const char *sql;
        const char *layout;
    } cases[] = {
        {"SELECT A FROM T", "SELECT A FROM T\r\n[W][G][H][O]"},
        {"SELECT A FROM T ORDER BY X", "SELECT A FROM T [W][G][H]ORDER BY X\r\n"},
        {"SELECT A FROM T WHERE B=1 HAVING", "<error>"},
        {"SELECT A FROM T GROUP BY A", "SELECT A FROM T [W]GROUP BY A\r\n[H][O]"},
        {"SELECT A FROM T;", "SELECT A FROM T[W][G][H][O];\r\n"},
        {"SELECT A FROM T UNION SELECT B FROM U", "SELECT A FROM T [W][G][H][O]UNION SELECT B FROM U\r\n[?][?][?][?]"},
        {"SELECT A FROM T WHERE B IN (SELECT B FROM U)",
         "SELECT A FROM T WHERE B IN (SELECT B FROM U[?][?][?][?][E])\r\n[G][H][O]"},
    };
    for (const auto &c : cases) {
        TgaAdvancedSQLParser parser;
        try {
            TgaSelectSQLStatement *s = parseSelect(parser, QString::fromUtf8(c.sql));
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(layout(*s), QString::fromUtf8(c.layout)) << c.sql;
        } catch (const SqlParseError &) {
            EXPECT_STREQ(c.layout, "<error>") << c.sql;
        }
    }
}

TEST(TgaAdvancedSQLParser, RaisesDocumentedErrors)
{
    const struct
    {
        const char *sql;
        const char *message;
    } cases[] = {
        {"SELECT * FROM T ORDER BY A WHERE B = 1", "Statement status code is 257"},
        {"SELECT * FROM T; SELECT * FROM U", "Statement status code is 257"},
        {"SELECT * FROM T HAVING X > 1", "Statement status code is 257"},
        {"SELECT * WHERE A = 1", "Statement status code is 257"},
        {"SELECT * FROM T WHERE A = 1 INNER JOIN U", "Statement status code is 257"},
        {"SELECT * FROM T WHERE (A = 1))",
         "Cant \"ExecuteTokeAdded\": stament part inavlid, part parser class: \"TgaSQLWhereExpression\""},
        {"SELECT * FROM T ORDER A", "\"ORDER BY\": \"ORDER\" not followed by \"BY\""},
        {"SELECT * FROM T GROUP A", "\"GROUP BY\": \"GROUP\" not followed by \"BY\""},
        {"SELECT * FROM T ORDER", "\"ORDER BY\": \"ORDER\" not followed by \"BY\""},
        {"SELECT * FROM T ORDER BY A NULLS HIGH",
         "\"ORDERY BY ... NULLS [FIRST|LAST]\": \"NULLS\" not followed by \"FIRST\" or \"LAST\""},
        {"SELECT * FROM T ORDER BY A NULLS",
         "\"ORDERY BY ... NULLS [FIRST|LAST]\": \"NULLS\" not followed by \"FIRST\" or \"LAST\""},
        {"SELECT * FROM T + 1",
         "Statement part parser \"TgaSQLTable\" does not accept token \"+\" in it's current state"},
        {"SELECT * FROM 'T'",
         "Statement part parser \"TgaSQLTable\" does not accept token \"'T'\" in it's current state"},
        {"SELECT * FROM T AS 5 WHERE",
         "Cant \"ExecuteTokeAdded\": stament part inavlid, part parser class: \"TgaSQLTable\""},
        {"SELECT * FROM T LEFT X U",
         "Statement part parser \"TgaJoinClause\" does not accept token \"X\" in it's current state"},
        {"SELECT * FROM T JOIN U X Y ON 1 = 1",
         "Cant \"ExecuteTokeAdded\": stament part parse finished, part parser class: \"TgaSQLTable\""},
        {"SELECT * FROM T WHERE A = 'open", "No end quote (') found in SQL text for start quote (')"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parseError(QString::fromUtf8(c.sql)), QString::fromUtf8(c.message)) << c.sql;
}

TEST(TgaAdvancedSQLParser, ListsTablesWithAliasesInReadingOrder)
{
    const struct
    {
        const char *sql;
        QStringList tables; // prefix|name|alias
    } cases[] = {
        {"SELECT * FROM T", {"|T|"}},
        {"SELECT * FROM T A, U AS B, V 'c'", {"|T|A", "|U|B", "|V|'c'"}},
        {"SELECT * FROM OWNER.T X", {"OWNER.|T|X"}},
        {"SELECT * FROM \"My Table\" \"m\"", {"|My Table|\"m\""}},
        {"SELECT * FROM T A LEFT OUTER JOIN U B ON A.K = B.K", {"|T|A", "|U|B"}},
        {"SELECT * FROM T LEFT JOIN U ON T.K = U.K JOIN V ON V.K = U.K", {"|T|", "|U|", "|V|"}},
        {"SELECT * FROM T WHERE K IN (SELECT K FROM U) ORDER BY K", {"|T|", "|U|"}},
        {"SELECT (SELECT COUNT(*) FROM U) C FROM T", {"|U|", "|T|"}},
        {"SELECT * FROM (SELECT A FROM T) D", {"||D", "|T|"}},
        {"SELECT * FROM GET_ROWS(1, 2) G", {"||G"}},
        {"SELECT A FROM T UNION ALL SELECT A FROM U", {"|T|", "|U|"}},
        {"SELECT 1 FROM RDB$DATABASE", {"|RDB$DATABASE|"}},
        {"UPDATE T SET A = 1", {}},
    };
    for (const auto &c : cases) {
        TgaAdvancedSQLParser parser;
        parser.parse(QString::fromUtf8(c.sql));
        EXPECT_EQ(tableNames(*parser.CurrentStatement()), c.tables) << c.sql;
    }
}

TEST(TgaAdvancedSQLParser, ReadsJoinsAndSelectType)
{
    TgaAdvancedSQLParser parser;
    TgaSelectSQLStatement *s = parseSelect(
        parser, QStringLiteral("SELECT DISTINCT A FROM T X LEFT OUTER JOIN U Y ON X.K = Y.K FULL JOIN V ON 1=1"));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->SelectType(), sstSelectDistinct);
    ASSERT_NE(s->JoinClauses(), nullptr);
    // items() holds only the JOIN parts. The first FROM table is not a join, so two joins are
    // expected. FULL JOIN without OUTER still maps to jtFullOuterJoin, and the ON text ends with
    // the usual single blank.
    const auto &joins = s->JoinClauses()->items();
    ASSERT_EQ(joins.size(), 2u);
    EXPECT_EQ(joins[0]->JoinType(), jtLeftOuterJoin);
    EXPECT_EQ(joins[0]->JoinTable().TableAlias(), QStringLiteral("Y"));
    EXPECT_EQ(joins[0]->JoinOnPredicate().AsString(), QStringLiteral("X.K = Y.K "));
    EXPECT_EQ(joins[1]->JoinType(), jtFullOuterJoin);
    EXPECT_EQ(joins[1]->JoinTable().TableName(), QStringLiteral("V"));
    EXPECT_TRUE(joins[1]->JoinTable().TableAlias().isEmpty());

    // The same parser is reused; parsing again yields a new current statement, so s is taken
    // afresh.
    s = parseSelect(parser, QStringLiteral("SELECT ALL A FROM T"));
    EXPECT_EQ(s->SelectType(), sstSelectAll);
}

TEST(TgaAdvancedSQLParser, UnionClausesBelongToFirstSelect)
{
    TgaAdvancedSQLParser parser;
    // The first part's clauses cover only its own text: its order by stays empty because the
    // trailing ORDER BY 1 follows the second part. Setting the first part's where rewrites only
    // that stretch, with a lowercase keyword, and leaves the rest of the text as it was.
    TgaSelectSQLStatement *s =
        parseSelect(parser, QStringLiteral("SELECT A FROM T WHERE X = 1 UNION SELECT A FROM U WHERE Y = 2 ORDER BY 1"));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->WhereClause().AsString(), QStringLiteral("X = 1 "));
    EXPECT_EQ(s->OrderByClause().AsString(), QString());
    ASSERT_NE(s->NextUnionPart(), nullptr);
    EXPECT_EQ(s->NextUnionPart()->WhereClause().AsString(), QStringLiteral("Y = 2 "));
    s->WhereClause().setAsString(QStringLiteral("Z = 3"));
    EXPECT_EQ(s->AsString(),
              QStringLiteral("SELECT A FROM T where Z = 3 UNION SELECT A FROM U WHERE Y = 2 ORDER BY 1\r\n"));
}

TEST(TgaAdvancedSQLParser, SettingClauseTextAddsPrefixAndOneBlank)
{
    const struct
    {
        const char *sql;
        const char *clause; // W, G, O or F
        const char *value;
        const char *result;
    } cases[] = {
        {"SELECT A FROM T", "W", "B = 1", "SELECT A FROM T\r\nwhere B = 1 "},
        {"SELECT A FROM T", "W", "WHERE B = 1", "SELECT A FROM T\r\nWHERE B = 1 "},
        {"SELECT A FROM T", "W", "Where\tB = 1", "SELECT A FROM T\r\nwhere Where\tB = 1 "},
        {"SELECT A FROM T", "W", "B = 1\r\n", "SELECT A FROM T\r\nwhere B = 1\r\n"},
        {"SELECT A FROM T WHERE B = 1 ORDER BY A", "W", "", "SELECT A FROM T  ORDER BY A\r\n"},
        {"SELECT A FROM T WHERE B = 1 ORDER BY A", "W", "  ", "SELECT A FROM T   ORDER BY A\r\n"},
        {"SELECT A FROM T ORDER BY A", "O", "B", "SELECT A FROM T order by B "},
        {"SELECT A FROM T ORDER BY A", "O", "Order By B", "SELECT A FROM T Order By B "},
        {"SELECT A FROM T", "G", "A", "SELECT A FROM T\r\ngroup by A "},
        {"SELECT DISTINCT A, B\nFROM T", "F", "C", "SELECT DISTINCT C FROM T\r\n"},
        {"SELECT A FROM T;", "W", "B = 1", "SELECT A FROM T where B = 1 ;\r\n"},
        {"SELECT A FROM T;", "O", "A", "SELECT A FROM T order by A ;\r\n"},
    };
    for (const auto &c : cases) {
        TgaAdvancedSQLParser parser;
        TgaSelectSQLStatement *s = parseSelect(parser, QString::fromUtf8(c.sql));
        ASSERT_NE(s, nullptr);
        const QString value = QString::fromUtf8(c.value);
        switch (c.clause[0]) {
        case 'W': s->WhereClause().setAsString(value); break;
        case 'G': s->GroupByClause().setAsString(value); break;
        case 'O': s->OrderByClause().setAsString(value); break;
        case 'F': s->StatementFields().setAsString(value); break;
        }
        EXPECT_EQ(s->AsString(), QString::fromUtf8(c.result)) << c.sql << " / " << c.value;
    }
}

TEST(TgaAdvancedSQLParser, FailedClauseEditLeavesStatementAsItWas)
{
    const struct
    {
        const char *value;
        bool order;
    } cases[] = {
        {"B = 'open", false},
        {"B = 1)", false},
        {"A NULLS", true},
    };
    for (const auto &c : cases) {
        TgaAdvancedSQLParser parser;
        TgaSelectSQLStatement *s = parseSelect(parser, QStringLiteral("SELECT A FROM T WHERE X = 1 ORDER BY A"));
        ASSERT_NE(s, nullptr);
        const QString before = s->AsString();
        if (c.order)
            EXPECT_THROW(s->OrderByClause().setAsString(QString::fromUtf8(c.value)), SqlParseError);
        else
            EXPECT_THROW(s->WhereClause().setAsString(QString::fromUtf8(c.value)), SqlParseError);
        // After the exception the statement must print exactly as before the attempted edit.
        EXPECT_EQ(s->AsString(), before) << c.value;
    }
}

namespace {

// SELECT A FROM T WHERE A IN (SELECT A FROM T WHERE A IN (...)) with `levels` statements.
QString nestedSelects(int levels)
{
    // For example, levels 3 builds "SELECT A FROM T1 WHERE A IN (SELECT A FROM T2 WHERE A IN
    // (SELECT A FROM T3))". With levels 1 no parentheses are added.
    QString sql;
    for (int i = 1; i < levels; ++i)
        sql += QStringLiteral("SELECT A FROM T%1 WHERE A IN (").arg(i);
    sql += QStringLiteral("SELECT A FROM T%1").arg(levels);
    return sql + QString(levels - 1, QLatin1Char(')'));
}

} // namespace

TEST(TgaAdvancedSQLParser, RefusesSubSelectsNestedBeyondTheLimit)
{
    const QString limitMessage =
        QStringLiteral("Sub-selects nested deeper than %1 levels").arg(TgaSelectSQLStatement::kMaxNesting);
    // One level past kMaxNesting and a far deeper 12800 levels must both stop with the same limit
    // message, not some other failure.
    for (int levels : {TgaSelectSQLStatement::kMaxNesting + 1, 12800})
        EXPECT_EQ(parseError(nestedSelects(levels)), limitMessage) << levels;

    TgaAdvancedSQLParser parser;
    // Exactly kMaxNesting levels still parse. AllTables then counts one table per level, which
    // shows that it includes the tables of nested sub-selects.
    TgaSelectSQLStatement *deepest = parseSelect(parser, nestedSelects(TgaSelectSQLStatement::kMaxNesting));
    ASSERT_NE(deepest, nullptr);
    EXPECT_EQ(deepest->AllTables().size(), size_t(TgaSelectSQLStatement::kMaxNesting));
}
