/*
 * Checks that toPositional turns named parameters such as :A into positional ? marks and lists the
 * names in the order they appear. Colons inside single-quoted strings, double-quoted identifiers,
 * block and line comments, :: casts and a colon followed by a blank are left as they are. An
 * unclosed string literal must raise SqlParseError.
 */
#include "core/sql/ParameterList.h"
#include "core/sql/SqlParseError.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace core::sql;

TEST(ParameterList, ReplacesOnlyRealParameters)
{
    const struct
    {
        const char *sql;
        const char *text;
        // A name is listed once for each place it is used, so :K1 twice gives two entries. A name
        // in double quotes is stored without its quotes and keeps its case.
        QStringList names;
    } cases[] = {
        {"SELECT * FROM T WHERE A = :A", "SELECT * FROM T WHERE A = ?", {"A"}},
        {"WHERE A=:K1 OR B=:K1 AND C=:MAL02_KEY", "WHERE A=? OR B=? AND C=?", {"K1", "K1", "MAL02_KEY"}},
        {"WHERE S = 'a:b :X' AND T=:Y", "WHERE S = 'a:b :X' AND T=?", {"Y"}},
        {"WHERE \"col:X\" = :Y", "WHERE \"col:X\" = ?", {"Y"}},
        {"/* :X */ -- :Y\r\nA=:Z", "/* :X */ -- :Y\r\nA=?", {"Z"}},
        {"SELECT a::INTEGER FROM T", "SELECT a::INTEGER FROM T", {}},
        {"WHERE A = :\"Mixed Case\"", "WHERE A = ?", {"Mixed Case"}},
        {"WHERE A = :A,B=:B", "WHERE A = ?,B=?", {"A", "B"}},
        {"WHERE A = : B", "WHERE A = : B", {}},
        {"WHERE A = 'it''s' AND B=:b", "WHERE A = 'it''s' AND B=?", {"b"}},
        {"", "", {}},
    };
    for (const auto &c : cases) {
        const PositionalSql r = toPositional(QString::fromUtf8(c.sql));
        EXPECT_EQ(r.text, QString::fromUtf8(c.text)) << c.sql;
        EXPECT_EQ(r.names, c.names) << c.sql;
    }
}

TEST(ParameterList, UnclosedStringRaises)
{
    EXPECT_THROW(toPositional(QStringLiteral("WHERE A = 'x AND B = :B")), SqlParseError);
}
