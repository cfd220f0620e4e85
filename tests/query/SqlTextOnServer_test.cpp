/*
 * Checks against a live server that SetOrderByInSQL, given a UNION script, produces text the
 * server can run and that orders rows as asked. The fixture's transaction seeds three companies.
 * names() runs each rewritten script and collects the first column of every fetched row, in order.
 */
#include "QueryFixture.h"

#include "core/sql/SqlTextUtils.h"
#include "db/Statement.h"

namespace query::test {

namespace {

class SqlTextOnServerTest : public QueryFixture
{
protected:
    // Runs sql on the fixture's transaction and returns column 0 of each row as text, in fetch
    // order. A query with no rows gives an empty list.
    QStringList names(const QString &sql)
    {
        db::Statement query(context.IBTransaction, sql);
        query.execute();
        QStringList found;
        while (query.fetch())
            found << query.value(0).toString();
        return found;
    }
};

TEST_F(SqlTextOnServerTest, AnOrderedUnionIsOneTheServerRuns)
{
    ASSERT_NO_FATAL_FAILURE(open());
    exec({QStringLiteral("INSERT INTO CAR01_FIRMALAR (CAR01_KEY, CAR01_NAME) VALUES (1, 'Agro')"),
          QStringLiteral("INSERT INTO CAR01_FIRMALAR (CAR01_KEY, CAR01_NAME) VALUES (2, 'Beton')"),
          QStringLiteral("INSERT INTO CAR01_FIRMALAR (CAR01_KEY, CAR01_NAME) VALUES (3, 'Cement')")});
    const QString script = QStringLiteral("SELECT CAR01_NAME FROM CAR01_FIRMALAR WHERE CAR01_KEY = 1\n"
                                          "UNION\n"
                                          "SELECT CAR01_NAME FROM CAR01_FIRMALAR WHERE CAR01_KEY > 1");
    EXPECT_EQ(names(core::sql::SetOrderByInSQL(script, QStringLiteral("1 DESC"), false)),
              (QStringList{"Cement", "Beton", "Agro"}));
    // The same union, now ending in ORDER BY 1, must come back in the same descending order, so
    // the given order takes the place of the trailing one.
    const QString ordered = script + QStringLiteral("\nORDER BY 1");
    EXPECT_EQ(names(core::sql::SetOrderByInSQL(ordered, QStringLiteral("1 DESC"), false)),
              (QStringList{"Cement", "Beton", "Agro"}));
}

} // namespace

} // namespace query::test
