/*
 * Checks named savepoints on db::Transaction against an embedded test database with a GEN05_STORE
 * table. names() returns the stored names joined by commas in key order, or an empty string when
 * no row is fetched, so each step is one string comparison. Rolling back to a savepoint undoes
 * everything done since it was set, a released savepoint can no longer be rolled back to, and
 * names must be plain identifiers.
 */
#include "TestDatabase.h"

#include "db/Error.h"
#include "db/Statement.h"

#include <gtest/gtest.h>

namespace {

class TransactionSavepointTest : public ::testing::Test
{
protected:
    void SetUp() override { m_db = support::TestDatabase::embedded(); }
    db::Transaction &tr() { return m_db->transaction(); }
    void exec(const QString &sql) { db::Statement::executeImmediate(tr(), sql); }
    QString names()
    {
        db::Statement q(tr(),
                        QStringLiteral("SELECT LIST(GEN05_NAME, ',') FROM "
                                       "(SELECT GEN05_NAME FROM GEN05_STORE ORDER BY GEN05_KEY)"));
        q.execute();
        return q.fetch() ? q.value(0).toString() : QString();
    }

    std::unique_ptr<support::TestDatabase> m_db;
};

TEST_F(TransactionSavepointTest, DeleteThenInsertIsWholeOrUndone)
{
    exec(QStringLiteral("INSERT INTO GEN05_STORE (GEN05_KEY, GEN05_NAME) VALUES (1, 'Old')"));
    tr().savepoint(QStringLiteral("REPLACE_ROWS"));
    exec(QStringLiteral("DELETE FROM GEN05_STORE"));
    exec(QStringLiteral("INSERT INTO GEN05_STORE (GEN05_KEY, GEN05_NAME) VALUES (2, 'New')"));
    EXPECT_EQ(names(), QStringLiteral("New"));
    tr().rollbackToSavepoint(QStringLiteral("REPLACE_ROWS"));
    // Both the delete and the insert made after the savepoint are undone; the earlier insert of
    // 'Old' stays.
    EXPECT_EQ(names(), QStringLiteral("Old")) << "the delete and the insert are both undone";
    tr().releaseSavepoint(QStringLiteral("REPLACE_ROWS"));

    // The same name is set again after the release.
    tr().savepoint(QStringLiteral("REPLACE_ROWS"));
    exec(QStringLiteral("DELETE FROM GEN05_STORE"));
    exec(QStringLiteral("INSERT INTO GEN05_STORE (GEN05_KEY, GEN05_NAME) VALUES (2, 'New')"));
    // Releasing keeps the changes, and later use of the name throws.
    tr().releaseSavepoint(QStringLiteral("REPLACE_ROWS"));
    EXPECT_THROW(tr().rollbackToSavepoint(QStringLiteral("REPLACE_ROWS")), db::Error) << "released";
    tr().commitRetaining();
    EXPECT_EQ(names(), QStringLiteral("New"));
}

TEST_F(TransactionSavepointTest, NameMustBeAPlainIdentifier)
{
    // Tried names: empty, leading digit, inner space, a semicolon followed by a second statement,
    // and a double-quoted name. Each one must be refused by all three calls.
    for (const QString &name : {QString(), QStringLiteral("1ST"), QStringLiteral("A B"),
                                QStringLiteral("X; DELETE FROM GEN05_STORE"), QStringLiteral("\"QUOTED\"")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_THROW(tr().savepoint(name), db::Error);
        EXPECT_THROW(tr().rollbackToSavepoint(name), db::Error);
        EXPECT_THROW(tr().releaseSavepoint(name), db::Error);
    }
}

} // namespace
