/*
 * Checks the free functions that edit SELECT text through the parser: SetWhereInSQL,
 * SetOrderByInSQL, PrependOrderByInSQL and SetGroupByInSQL. It also covers TableNameLister, marker
 * replacement and numbered-value replacement. Each table-driven test feeds input text and
 * arguments to one function and compares the returned string exactly, including the \r\n and
 * single blanks the parser writes when it re-emits a statement. Text that is not a SELECT, or an
 * empty argument, comes back unchanged. Parse errors in either the statement or the argument reach
 * the caller as SqlParseError, and the TableNameLister test shows them reported through a warning
 * callback instead.
 */
#include "core/sql/SqlParseError.h"
#include "core/sql/SqlTextUtils.h"
#include "core/sql/TableNameLister.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace core::sql;

namespace {

// Shared row for the editors that take a boolean. The flag chooses between combining with an
// existing clause (true) and replacing it (false); sql is the input and result is the exact
// expected text.
struct EditCase
{
    const char *sql;
    const char *argument;
    bool flag;
    const char *result;
};

} // namespace

TEST(SqlTextUtils, SetWhereInSQL)
{
    // A new condition goes in as WHERE (cond) ahead of GROUP BY, ORDER BY, UNION or ';', and at
    // the end after \r\n when nothing follows. Combining puts the old text in parentheses with its
    // trailing blank or line end kept. For example "WHERE B = 2 ORDER BY C" plus "A = 1" gives
    // "where (B = 2 ) AND (A = 1) ORDER BY C\r\n". The keyword case in the result shows the path:
    // combined conditions appear under a lowercase where, fresh or replacing ones under WHERE.
    // Only the outer statement's WHERE is touched, never one inside a sub-select.
    const EditCase cases[] = {
        // Nothing to do: the text is not even parsed.
        {"SELECT * FROM T WHERE 'unclosed", "", true, "SELECT * FROM T WHERE 'unclosed"},
        {"UPDATE T SET A = 1", "A = 2", false, "UPDATE T SET A = 1"},
        {"SHOW TABLES", "A = 2", false, "SHOW TABLES"},
        {"SELECT * FROM T", "A = 1", false, "SELECT * FROM T\r\nWHERE (A = 1) "},
        {"SELECT * FROM T", "A = 1", true, "SELECT * FROM T\r\nWHERE (A = 1) "},
        {"SELECT * FROM T WHERE B = 2", "A = 1", true, "SELECT * FROM T where (B = 2\r\n) AND (A = 1) "},
        {"SELECT * FROM T WHERE B = 2 ORDER BY C", "A = 1", true,
         "SELECT * FROM T where (B = 2 ) AND (A = 1) ORDER BY C\r\n"},
        {"SELECT * FROM T WHERE B = 2 ORDER BY C", "A = 1", false, "SELECT * FROM T WHERE (A = 1) ORDER BY C\r\n"},
        {"SELECT * FROM T ORDER BY C", "A = 1", true, "SELECT * FROM T WHERE (A = 1) ORDER BY C\r\n"},
        {"SELECT A, COUNT(*) FROM T GROUP BY A HAVING COUNT(*) > 1", "B = 1", false,
         "SELECT A, COUNT(*) FROM T WHERE (B = 1) GROUP BY A HAVING COUNT(*) > 1\r\n"},
        {"SELECT *\nFROM T\nWHERE B = 2\nORDER BY C", "A = 1", true,
         "SELECT *\r\nFROM T\r\nwhere (B = 2\r\n) AND (A = 1) ORDER BY C\r\n"},
        {"select * from t where b = 2 order by c", "A = 1", true,
         "select * from t where (b = 2 ) AND (A = 1) order by c\r\n"},
        {"SELECT * FROM T X LEFT JOIN U Y ON X.K = Y.K ORDER BY 1", "A = 1", false,
         "SELECT * FROM T X LEFT JOIN U Y ON X.K = Y.K WHERE (A = 1) ORDER BY 1\r\n"},
        {"SELECT * FROM T WHERE K IN (SELECT K FROM U WHERE X = 1) ORDER BY K", "A = 1", true,
         "SELECT * FROM T where (K IN (SELECT K FROM U WHERE X = 1) ) AND (A = 1) ORDER BY K\r\n"},
        {"SELECT A FROM T UNION SELECT A FROM U", "A = 1", false,
         "SELECT A FROM T WHERE (A = 1) UNION SELECT A FROM U\r\n"},
        {"/* report */ SELECT * FROM T -- all\n", "A = 1", false,
         "/* report */ SELECT * FROM T -- all\r\nWHERE (A = 1) "},
        {"SELECT * FROM T WHERE B = 2 -- two\n", "A = 1", true,
         "SELECT * FROM T where (B = 2 -- two\r\n) AND (A = 1) "},
        {"SELECT * FROM T;", "A = 1", false, "SELECT * FROM T WHERE (A = 1) ;\r\n"},
        {"SELECT \"Name\" FROM \"T\" WHERE \"Name\" = 'it''s'", "A = 1", true,
         "SELECT \"Name\" FROM \"T\" where (\"Name\" = 'it''s'\r\n) AND (A = 1) "},
    };
    // All cases run in one test, so each failure is labelled with its input SQL.
    for (const EditCase &c : cases) {
        EXPECT_EQ(SetWhereInSQL(QString::fromUtf8(c.sql), QString::fromUtf8(c.argument), c.flag),
                  QString::fromUtf8(c.result))
            << c.sql;
    }
}

TEST(SqlTextUtils, SetOrderByInSQL)
{
    // With the flag set, the argument is added after the existing sort keys as "\r\n,A". Without
    // it, the old keys are dropped. An argument that already starts with ORDER BY is used as given
    // instead of getting a lowercase prefix. In a UNION, the ORDER BY belongs to the last part,
    // and a HAVING clause stays ahead of the sort.
    const EditCase cases[] = {
        {"not sql at all (", "", true, "not sql at all ("},
        {"DELETE FROM T", "A", false, "DELETE FROM T"},
        {"SELECT * FROM T", "A", false, "SELECT * FROM T\r\norder by A "},
        {"SELECT * FROM T", "A", true, "SELECT * FROM T\r\norder by A "},
        {"SELECT * FROM T ORDER BY B", "A", true, "SELECT * FROM T order by B\r\n,A "},
        {"SELECT * FROM T ORDER BY B DESC ", "A", true, "SELECT * FROM T order by B DESC \r\n,A "},
        {"SELECT * FROM T ORDER BY B", "A", false, "SELECT * FROM T order by A "},
        {"SELECT * FROM T ORDER BY B", "ORDER BY C DESC", false, "SELECT * FROM T ORDER BY C DESC "},
        // A union is ordered after its last part.
        {"SELECT * FROM T WHERE A = 1 UNION SELECT * FROM U ORDER BY B", "C", false,
         "SELECT * FROM T WHERE A = 1 UNION SELECT * FROM U order by C "},
        {"SELECT * FROM T WHERE A = 1 UNION SELECT * FROM U ORDER BY B", "C", true,
         "SELECT * FROM T WHERE A = 1 UNION SELECT * FROM U order by B\r\n,C "},
        {"SELECT A FROM T UNION ALL SELECT A FROM U UNION SELECT A FROM V", "1", false,
         "SELECT A FROM T UNION ALL SELECT A FROM U UNION SELECT A FROM V\r\norder by 1 "},
        {"SELECT A FROM T GROUP BY A\nHAVING COUNT(*) > 1", "A", false,
         "SELECT A FROM T GROUP BY A\r\nHAVING COUNT(*) > 1\r\norder by A "},
    };
    for (const EditCase &c : cases) {
        EXPECT_EQ(SetOrderByInSQL(QString::fromUtf8(c.sql), QString::fromUtf8(c.argument), c.flag),
                  QString::fromUtf8(c.result))
            << c.sql;
    }
}

TEST(SqlTextUtils, PrependOrderByInSQL)
{
    // The new key is put in front of the existing ones, separated by ", ". For example "ORDER BY
    // B" with "A DESC" gives "order by A DESC, B ". Irregular spacing such as "order  by" and a
    // trailing newline are normalised away. An empty argument returns the text untouched.
    const struct
    {
        const char *sql;
        const char *argument;
        const char *result;
    } cases[] = {
        {"DELETE FROM T", "A", "DELETE FROM T"},
        {"SELECT * FROM T", "", "SELECT * FROM T"},
        {"SELECT * FROM T", "A", "SELECT * FROM T\r\norder by A "},
        {"SELECT * FROM T ORDER BY B", "A DESC", "SELECT * FROM T order by A DESC, B "},
        {"SELECT * FROM T WHERE X = 1 order  by B, C DESC\n", "UPPER(A) ASC NULLS FIRST",
         "SELECT * FROM T WHERE X = 1 order by UPPER(A) ASC NULLS FIRST, B, C DESC "},
        {"SELECT * FROM T ORDER BY 2", "A", "SELECT * FROM T order by A, 2 "},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PrependOrderByInSQL(QString::fromUtf8(c.sql), QString::fromUtf8(c.argument)),
                  QString::fromUtf8(c.result))
            << c.sql;
}

TEST(SqlTextUtils, SetGroupByInSQL)
{
    // fields replaces the select list and groups becomes the GROUP BY. DISTINCT, ALL and a comment
    // after them stay ahead of the new list. An empty groups string leaves the statement
    // unchanged, even though fields differs. A HAVING with no condition makes the parser fail,
    // which this table records as "<error>".
    const struct
    {
        const char *sql;
        const char *fields;
        const char *groups;
        const char *result;
    } cases[] = {
        {"SELECT A, B FROM T", "A, COUNT(*)", "", "SELECT A, B FROM T"},
        {"SELECT A, B FROM T ORDER BY A", "A, COUNT(*)", "A", "SELECT A, COUNT(*) FROM T group by A ORDER BY A\r\n"},
        {"SELECT A FROM T HAVING", "B", "B", "<error>"},
        {"SELECT A FROM T GROUP BY A HAVING COUNT(*) > 1", "B, COUNT(*)", "B",
         "SELECT B, COUNT(*) FROM T group by B HAVING COUNT(*) > 1\r\n"},
        {"SELECT DISTINCT A FROM T", "B", "B", "SELECT DISTINCT B FROM T\r\ngroup by B "},
        {"SELECT ALL /* all */ A\nFROM T", "B", "B", "SELECT ALL /* all */ B FROM T\r\ngroup by B "},
        {"SELECT A FROM T WHERE X = 1", "A", "GROUP BY A", "SELECT A FROM T WHERE X = 1\r\nGROUP BY A "},
    };
    for (const auto &c : cases) {
        QString result;
        try {
            result =
                SetGroupByInSQL(QString::fromUtf8(c.sql), QString::fromUtf8(c.fields), QString::fromUtf8(c.groups));
        } catch (const SqlParseError &) {
            result = QStringLiteral("<error>");
        }
        EXPECT_EQ(result, QString::fromUtf8(c.result)) << c.sql;
    }
}

TEST(SqlTextUtils, EditorsPassParserErrorsOn)
{
    // The messages must arrive word for word from the parser. The error may come from the
    // statement text itself or from the argument being inserted, as in the unclosed quote and "A
    // NULLS" rows.
    const struct
    {
        const char *sql;
        const char *argument;
        int editor; // 0 where, 1 order by, 2 group by
        const char *message;
    } cases[] = {
        {"SELECT * FROM T WHERE A = 'x", "B = 1", 0, "No end quote (') found in SQL text for start quote (')"},
        {"SELECT * FROM T ORDER BY A WHERE B = 1", "B = 1", 0, "Statement status code is 257"},
        {"SELECT * FROM T", "B = 'x", 0, "No end quote (') found in SQL text for start quote (')"},
        {"SELECT * FROM T", "A NULLS", 1,
         "\"ORDERY BY ... NULLS [FIRST|LAST]\": \"NULLS\" not followed by \"FIRST\" or \"LAST\""},
        {"SELECT * FROM T ORDER A", "B", 1, "\"ORDER BY\": \"ORDER\" not followed by \"BY\""},
        {"SELECT * FROM T", "A)", 2,
         "Cant \"ExecuteTokeAdded\": stament part inavlid, part parser class: \"TgaSQLGroupByList\""},
    };
    for (const auto &c : cases) {
        const QString sql = QString::fromUtf8(c.sql);
        const QString argument = QString::fromUtf8(c.argument);
        try {
            if (c.editor == 0)
                SetWhereInSQL(sql, argument, true);
            else if (c.editor == 1)
                SetOrderByInSQL(sql, argument, true);
            else
                SetGroupByInSQL(sql, QStringLiteral("A"), argument);
            // Reached only when the editor returned normally; each row is expected to throw.
            ADD_FAILURE() << "no error: " << c.sql;
        } catch (const SqlParseError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message)) << c.sql;
        }
    }
}

// The result is a comma-separated list of single-quoted names, in reading order. An alias replaces
// the table name when present, so the first row yields 'M' rather than the table name. A single
// quote inside a name is doubled. [| |] markers and <1> or [1] parameters do not upset parsing.
// Statements without a FROM list give an empty string. On a parse error the list is empty,
// onWarning gets a fixed text with 1000, and lastError holds the message.
TEST(SqlTextUtils, GetTableNamesInSQL)
{
    const struct
    {
        const char *sql;
        const char *names;
        bool warned;
    } cases[] = {
        {"SELECT * FROM MAL02_IO_RECORDS M LEFT JOIN CAR01_CARI ON M.CAR01_KEY = CAR01_CARI.CAR01_KEY",
         "'M','CAR01_CARI'", false},
        {"SELECT * FROM T WHERE [| A = <1> |] AND B [1] 2", "'T'", false},
        {"SELECT * FROM T WHERE K IN (SELECT K FROM U)", "'T','U'", false},
        {"SELECT * FROM T \"O'B\"", "'\"O''B\"'", false},
        {"UPDATE T SET A = 1", "", false},
        {"SELECT 1", "", false},
        {"SELECT * FROM T WHERE A = 'x", "", true},
        {"SELECT * FROM T ORDER BY A WHERE B = 1", "", true},
    };
    // One lister serves every row, so the captured warning is cleared before each call. The
    // lastError check on successful rows shows that a later call resets it.
    TableNameLister lister;
    QString warning;
    int milliseconds = 0;
    lister.onWarning = [&](const QString &text, int ms) {
        warning = text;
        milliseconds = ms;
    };
    for (const auto &c : cases) {
        warning.clear();
        EXPECT_EQ(lister.GetTableNamesInSQL(QString::fromUtf8(c.sql)), QString::fromUtf8(c.names)) << c.sql;
        if (c.warned) {
            EXPECT_EQ(warning, QStringLiteral("SQL Table Name Sintax Parsing Error")) << c.sql;
            EXPECT_EQ(milliseconds, 1000);
            EXPECT_FALSE(lister.lastError().isEmpty()) << c.sql;
        } else {
            EXPECT_TRUE(warning.isEmpty()) << c.sql;
            EXPECT_TRUE(lister.lastError().isEmpty()) << c.sql;
        }
    }
}

TEST(SqlTextUtils, ReplaceMarkerInSQL)
{
    // Each [| ... |] marker is replaced: an empty or blank marker takes the condition as it is,
    // and a non-empty one becomes "(inner) AND (condition)" with the inner text trimmed. An empty
    // condition leaves just the trimmed inner text. The whole result is trimmed at both ends.
    // Markers inside sub-selects are replaced too. Text where a closing mark comes before an
    // opening one, or a lone "[|]", is returned unchanged, even the later [|B|]. A marker inside
    // the condition itself is not replaced again.
    const struct
    {
        const char *sql;
        const char *condition;
        const char *result;
    } cases[] = {
        {"SELECT * FROM T WHERE [||]", "A = 1 ", "SELECT * FROM T WHERE A = 1 "},
        {"  SELECT * FROM T WHERE [|  |]\r\n", "A = 1 ", "SELECT * FROM T WHERE A = 1 "},
        {"SELECT * FROM T WHERE [| B = 2 |]", "A = 1 ", "SELECT * FROM T WHERE (B = 2) AND (A = 1 )"},
        {"SELECT * FROM T WHERE [| B = 2 |]", "", "SELECT * FROM T WHERE B = 2"},
        {"SELECT * FROM T WHERE [||] OR K IN (SELECT K FROM U WHERE [|C|])", "A ",
         "SELECT * FROM T WHERE A  OR K IN (SELECT K FROM U WHERE (C) AND (A ))"},
        {"SELECT * FROM T", "A ", "SELECT * FROM T"},
        {"SELECT * FROM T WHERE X |] [|B|]", "A ", "SELECT * FROM T WHERE X |] [|B|]"},
        {"SELECT * FROM T WHERE [|]", "A ", "SELECT * FROM T WHERE [|]"},
        {"SELECT * FROM T WHERE [||]", "X [||] Y ", "SELECT * FROM T WHERE X [||] Y "},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ReplaceMarkerInSQL(QString::fromUtf8(c.sql), QString::fromUtf8(c.condition)),
                  QString::fromUtf8(c.result))
            << c.sql;
    }
}

TEST(SqlTextUtils, ReplaceParameters)
{
    // Ten values are needed to show that <10> is read as a two-digit number, not as <1> followed
    // by "0".
    QStringList ten;
    for (int i = 1; i <= 10; ++i)
        ten << QStringLiteral("v%1").arg(i);
    const struct
    {
        const char *text;
        QStringList values;
        QStringList operators;
        const char *result;
    } cases[] = {
        {"WHERE A <1> AND B [1] 5", {"'x'"}, {">="}, "WHERE A 'x' AND B >= 5"},
        {"<1><10> [2]", ten, {"=", "<>"}, "v1v10 <>"},
        {"<3> [2] <0> <01> <1", {"a", "b"}, {"="}, "<3> [2] <0> <01> <1"},
        {"<1> <2>", {"'<2>'", "'[1]'"}, {"="}, "'<2>' '[1]'"},
        {"A <1> B <1>", {"x"}, {}, "A x B x"},
        {"", {"x"}, {"="}, ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ReplaceParameters(QString::fromUtf8(c.text), c.values, c.operators), QString::fromUtf8(c.result))
            << c.text;
    }
}
