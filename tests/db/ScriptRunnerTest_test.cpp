/*
 * Table-driven check of db::ScriptRunner::split, which cuts a script into statements at the
 * current terminator, ignoring terminators inside quoted strings, quoted identifiers and comments.
 * SET TERM lines change the terminator, which may be two characters, and are not returned
 * themselves. The terminator is stripped, the last statement may lack one, a comment before a
 * statement is dropped while one inside it is kept, and empty or comment-only pieces yield
 * nothing.
 */
#include "db/ScriptRunner.h"

#include <gtest/gtest.h>

namespace {

TEST(ScriptRunnerTest, SplitsAtTheTerminatorOutsideQuotesAndComments)
{
    struct Case
    {
        const char *name;
        QString script;
        QStringList statements;
    };
    const Case cases[] = {
        {"plain",
         "CREATE TABLE A (X INTEGER);\nINSERT INTO A VALUES (1);",
         {"CREATE TABLE A (X INTEGER)", "INSERT INTO A VALUES (1)"}},
        {"last without terminator", "SELECT 1 FROM RDB$DATABASE", {"SELECT 1 FROM RDB$DATABASE"}},
        {"terminator in string", "INSERT INTO A VALUES ('a;b');", {"INSERT INTO A VALUES ('a;b')"}},
        {"terminator in comment", "/* x; y */\nSELECT 1 -- z;\n FROM D;", {"SELECT 1 -- z;\n FROM D"}},
        {"quoted identifier kept",
         "CREATE PROCEDURE \"POST_EVENT\" (\"EVENT\" VARCHAR(10)) AS BEGIN END;",
         {"CREATE PROCEDURE \"POST_EVENT\" (\"EVENT\" VARCHAR(10)) AS BEGIN END"}},
        {"set term",
         "SET TERM ^ ;\nCREATE PROCEDURE P AS BEGIN POST_EVENT 'X'; END^\nSET TERM ; ^\nCOMMIT;",
         {"CREATE PROCEDURE P AS BEGIN POST_EVENT 'X'; END", "COMMIT"}},
        {"two-character terminator",
         "SET TERM !! ;\nEXECUTE BLOCK AS BEGIN END!!\nSELECT 1 FROM D!!",
         {"EXECUTE BLOCK AS BEGIN END", "SELECT 1 FROM D"}},
        {"empty statements and comments only", ";;\n/* nothing */;", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(db::ScriptRunner::split(c.script), c.statements);
    }
}

} // namespace
