/*
 * Runs db::Statement against an embedded test database, using a T_TYPES table made in SetUp with
 * one column per SQL type. roundTrip inserts a value under a fresh ID through named parameters and
 * reads the same column back, so type tests compare written and read values directly. Other tests
 * cover repeated and quoted parameter names, error messages and the transaction staying usable
 * afterwards, generators, procedures, row counts, RETURNING, metadata, refusal of NUL in statement
 * text and singleton selects. All statements share the one transaction from tr(); MAL02_KEY,
 * POST_EVENT and MAL02_IO_RECORDS come from the database the helper provides.
 */
#include "TestDatabase.h"

#include "db/Error.h"
#include "db/Metadata.h"
#include "db/Statement.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <functional>

using db::Statement;

namespace {

class StatementTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_db = support::TestDatabase::embedded();
        Statement::executeImmediate(
            tr(),
            QStringLiteral(
                "CREATE TABLE T_TYPES (ID INTEGER NOT NULL PRIMARY KEY, I INTEGER, S SMALLINT, B BIGINT, "
                "N NUMERIC(15,2), DE DECIMAL(9,3), D DOUBLE PRECISION, F FLOAT, DT DATE, TM TIME, TS TIMESTAMP, "
                "BO BOOLEAN, V VARCHAR(50), C CHAR(5), TB BLOB SUB_TYPE TEXT, BB BLOB SUB_TYPE 0)"));
        // Committed so the new table can be used by the statements the tests then run in the same
        // transaction.
        tr().commit();
    }
    // Every statement in a test goes through this one transaction; nothing is committed between
    // round trips.
    db::Transaction &tr() { return m_db->transaction(); }

    QVariant roundTrip(const char *column, const QVariant &value)
    {
        Statement insert(tr(),
                         QStringLiteral("INSERT INTO T_TYPES (ID, %1) VALUES (:ID, :V)").arg(QLatin1String(column)));
        // ++m_id gives each round trip its own primary key, starting at 1, so cases within one
        // test never clash.
        insert.setParameter(QStringLiteral("ID"), ++m_id);
        insert.setParameter(QStringLiteral("V"), value);
        insert.execute();
        Statement select(tr(), QStringLiteral("SELECT %1 FROM T_TYPES WHERE ID = :ID").arg(QLatin1String(column)));
        select.setParameter(QStringLiteral("ID"), m_id);
        select.execute();
        // EXPECT rather than ASSERT, because this helper returns a value.
        EXPECT_TRUE(select.fetch());
        return select.value(0);
    }

    std::unique_ptr<support::TestDatabase> m_db;
    int m_id = 0;
};

TEST_F(StatementTest, EveryColumnTypeComesBackAsWritten)
{
    // Ten bytes, including zero and high bytes; the explicit length keeps the bytes after the
    // leading zero.
    const QByteArray binary("\x00\x01\xFF\x1F\x8B rest", 10);
    // 70000 'x' characters followed by accented letters, so the text blob carries both a long
    // value and non-ASCII characters.
    const QString longText = QString(70000, QLatin1Char('x')) + QStringLiteral("ünïcödé");
    struct Case
    {
        const char *column;
        QVariant written;
        QVariant expected;
    };
    const Case cases[] = {
        {"I", 42, 42},
        {"I", -2147483647 - 1, -2147483647 - 1},
        {"S", 32767, 32767},
        {"B", qint64(9007199254740993LL), qint64(9007199254740993LL)},
        {"N", 1234.56, 1234.56},
        {"N", QStringLiteral("17.25"), 17.25},
        {"DE", -0.125, -0.125},
        {"D", 12345.678, 12345.678},
        {"F", 1.5, 1.5},
        {"DT", QDate(2026, 12, 13), QDate(2026, 12, 13)},
        {"DT", QDate(1858, 11, 17), QDate(1858, 11, 17)},
        {"TM", QTime(23, 59, 58, 120), QTime(23, 59, 58, 120)},
        {"TS", QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6, 700)), QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6, 700))},
        {"BO", true, true},
        {"BO", false, false},
        {"V", QStringLiteral("Камион ağırlık"), QStringLiteral("Камион ağırlık")},
        {"C", QStringLiteral("E"), QStringLiteral("E")},
        {"TB", longText, longText},
        {"BB", binary, binary},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(roundTrip(c.column, c.written), c.expected);
    }
}

TEST_F(StatementTest, NullStaysDistinctFromZeroAndEmpty)
{
    struct Case
    {
        const char *column;
        QVariant written;
        bool null;
    };
    const Case cases[] = {
        {"I", QVariant(), true}, {"I", 0, false},          {"V", QVariant(), true},    {"V", QString(""), false},
        {"D", 0.0, false},       {"TB", QVariant(), true}, {"TB", QString(""), false}, {"DT", QVariant(), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.column) + (c.null ? " null" : " value"));
        const QVariant back = roundTrip(c.column, c.written);
        // An invalid QVariant stands for SQL NULL. Zero, 0.0 and empty text must come back valid
        // and equal to what was written.
        EXPECT_EQ(!back.isValid(), c.null);
        if (!c.null)
            EXPECT_EQ(back, c.written);
    }
}

TEST_F(StatementTest, NamedParameterMayOccurSeveralTimes)
{
    Statement query(tr(),
                    QStringLiteral("SELECT CAST(:A AS INTEGER) + CAST(:B AS INTEGER) + CAST(:A AS INTEGER) "
                                   "FROM RDB$DATABASE WHERE CAST(:A AS INTEGER) > 0"));
    // Each name is listed once, in order of first appearance, although :A occurs four times.
    EXPECT_EQ(query.parameterNames(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    // Lowercase "a" sets A, so names match without case. With A = 10 and B = 1 the sum is 10 + 1 +
    // 10 = 21, and the WHERE holds.
    query.setParameter(QStringLiteral("a"), 10);
    query.setParameter(QStringLiteral("B"), 1);
    query.execute();
    ASSERT_TRUE(query.fetch());
    EXPECT_EQ(query.value(0).toLongLong(), 21);
    // RDB$DATABASE has one row, so a second fetch finds nothing.
    EXPECT_FALSE(query.fetch());
}

TEST_F(StatementTest, ColonsInStringsAndCommentsAreNoParameters)
{
    Statement query(tr(), QStringLiteral("SELECT ':X' /* :Y */ , CAST(:Z AS VARCHAR(5)) FROM RDB$DATABASE -- :W\n"));
    // Only :Z counts: ':X' is inside a string, :Y inside a block comment and :W inside a line
    // comment.
    EXPECT_EQ(query.parameterNames(), QStringList{QStringLiteral("Z")});
    query.setParameter(QStringLiteral("Z"), QStringLiteral("z"));
    query.execute();
    ASSERT_TRUE(query.fetch());
    EXPECT_EQ(query.value(0).toString(), QStringLiteral(":X"));
}

TEST_F(StatementTest, FailuresCarryTheServerMessageAndLeaveTheTransactionUsable)
{
    // This row gives the duplicate-key case something to clash with and the final count its
    // baseline of one.
    Statement::executeImmediate(tr(), QStringLiteral("INSERT INTO T_TYPES (ID, I) VALUES (1, 1)"));
    struct Case
    {
        const char *name;
        std::function<void()> run;
        const char *messagePart;
    };
    // The first two cases fail while the constructor prepares, the unknown name fails in
    // setParameter, and the rest fail in execute.
    const Case cases[] = {
        {"server rejects statement", [&] { Statement(tr(), QStringLiteral("SELECT NOPE FROM T_TYPES")); },
         "Column unknown"},
        {"unknown table", [&] { Statement(tr(), QStringLiteral("SELECT * FROM NO_SUCH_TABLE")); }, "NO_SUCH_TABLE"},
        {"unknown parameter name",
         [&] {
             Statement q(tr(), QStringLiteral("SELECT I FROM T_TYPES WHERE ID = :ID"));
             q.setParameter(QStringLiteral("IDX"), 1);
         },
         "Unknown parameter \"IDX\""},
        {"value of the wrong type",
         [&] {
             Statement q(tr(), QStringLiteral("INSERT INTO T_TYPES (ID, I) VALUES (2, :I)"));
             q.setParameter(QStringLiteral("I"), QStringLiteral("abc"));
             q.execute();
         },
         "conversion error"},
        {"duplicate key",
         [&] {
             Statement q(tr(), QStringLiteral("INSERT INTO T_TYPES (ID, I) VALUES (1, 5)"));
             q.execute();
         },
         "PRIMARY"},
        {"text too long",
         [&] {
             Statement q(tr(), QStringLiteral("INSERT INTO T_TYPES (ID, C) VALUES (3, :C)"));
             // UNICODE_FSS measures a column in bytes: three per character.
             q.setParameter(QStringLiteral("C"), QStringLiteral("sixteen bytes..."));
             q.execute();
         },
         "truncation"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.run();
            ADD_FAILURE() << "no error";
        } catch (const db::Error &error) {
            EXPECT_TRUE(error.message().contains(QLatin1String(c.messagePart), Qt::CaseInsensitive))
                << error.message().toStdString();
        }
    }
    // Nothing of the failed statements was written, and the transaction goes on.
    Statement count(tr(), QStringLiteral("SELECT COUNT(*), MAX(I) FROM T_TYPES"));
    count.execute();
    ASSERT_TRUE(count.fetch());
    EXPECT_EQ(count.value(0).toLongLong(), 1);
    EXPECT_EQ(count.value(1).toInt(), 1);
    // commitRetaining commits and keeps the same transaction open for use.
    tr().commitRetaining();
}

TEST_F(StatementTest, GeneratorsProceduresAndRowsAffected)
{
    Statement gen(tr(), QStringLiteral("SELECT GEN_ID(MAL02_KEY, 1) FROM RDB$DATABASE"));
    gen.execute();
    ASSERT_TRUE(gen.fetch());
    const qint64 first = gen.value(0).toLongLong();
    // The same prepared statement runs again and the generator steps by 1.
    gen.execute();
    ASSERT_TRUE(gen.fetch());
    EXPECT_EQ(gen.value(0).toLongLong(), first + 1);

    Statement event(tr(), QStringLiteral("EXECUTE PROCEDURE \"POST_EVENT\"(:E)"));
    // A statement beginning EXECUTE PROCEDURE is classified as ExecProcedure.
    EXPECT_EQ(event.kind(), Statement::Kind::ExecProcedure);
    event.setParameter(QStringLiteral("E"), QStringLiteral("SYS_GUNCEL_UYARI"));
    EXPECT_NO_THROW(event.execute());

    Statement::executeImmediate(tr(), QStringLiteral("INSERT INTO T_TYPES (ID) VALUES (10)"));
    Statement::executeImmediate(tr(), QStringLiteral("INSERT INTO T_TYPES (ID) VALUES (11)"));
    Statement update(tr(), QStringLiteral("UPDATE T_TYPES SET I = 7 WHERE ID >= :MIN"));
    update.setParameter(QStringLiteral("MIN"), 10);
    update.execute();
    // Rows 10 and 11 both match ID >= 10, so two rows are counted.
    EXPECT_EQ(update.rowsAffected(), 2);

    Statement returning(tr(), QStringLiteral("INSERT INTO T_TYPES (ID, I) VALUES (12, 3) RETURNING I * 2"));
    returning.execute();
    ASSERT_TRUE(returning.fetch());
    // RETURNING makes the insert yield a row: I = 3 gives 3 * 2 = 6.
    EXPECT_EQ(returning.value(0).toLongLong(), 6);
}

TEST_F(StatementTest, MetadataListsTablesAndColumnsWithTypes)
{
    db::Metadata metadata(tr());
    const QStringList tables = metadata.tables();
    EXPECT_TRUE(tables.contains(QStringLiteral("MAL02_IO_RECORDS")));
    EXPECT_TRUE(tables.contains(QStringLiteral("T_TYPES")));
    // System tables such as RDB$DATABASE are left out of the list.
    EXPECT_FALSE(tables.contains(QStringLiteral("RDB$DATABASE")));
    EXPECT_TRUE(metadata.generators().contains(QStringLiteral("MAL02_KEY")));
    EXPECT_TRUE(metadata.procedures().contains(QStringLiteral("POST_EVENT")));

    QHash<QString, db::ColumnInfo> columns;
    // The lowercase name finds T_TYPES.
    for (const db::ColumnInfo &c : metadata.columns(QStringLiteral("t_types")))
        columns.insert(c.name, c);
    EXPECT_EQ(columns.value(QStringLiteral("ID")).type, QStringLiteral("INTEGER"));
    EXPECT_FALSE(columns.value(QStringLiteral("ID")).nullable);
    // Declared precision and scale are part of the reported type text.
    EXPECT_EQ(columns.value(QStringLiteral("N")).type, QStringLiteral("NUMERIC(15,2)"));
    EXPECT_EQ(columns.value(QStringLiteral("V")).type, QStringLiteral("VARCHAR(50)"));
    EXPECT_EQ(columns.value(QStringLiteral("TB")).type, QStringLiteral("BLOB SUB_TYPE TEXT"));
    EXPECT_EQ(columns.value(QStringLiteral("BO")).type, QStringLiteral("BOOLEAN"));

    bool netIsComputed = false;
    for (const db::ColumnInfo &c : metadata.columns(QStringLiteral("MAL02_IO_RECORDS")))
        if (c.name == QLatin1String("MAL02_NET_WEIGHT"))
            netIsComputed = c.computed;
    // MAL02_NET_WEIGHT must be reported as a computed column.
    EXPECT_TRUE(netIsComputed);
}

} // namespace

namespace {

// Both the prepared and the immediate path must refuse text containing NUL and run nothing.
TEST_F(StatementTest, ANulInTheTextIsRefusedNotCutAt)
{
    // Ended at the NUL, the statement would lose its WHERE and change every row.
    const QString update =
        QStringLiteral("UPDATE T_TYPES SET V = 'changed'") + QChar(0) + QStringLiteral(" WHERE ID = 1");
    const struct
    {
        const char *label;
        std::function<void()> run;
    } cases[] = {
        {"prepared", [&] { Statement(tr(), update).execute(); }},
        {"immediate", [&] { Statement::executeImmediate(tr(), update); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // The rows are reset for each case, so both runs start with rows 1 and 2 holding 'one' and
        // 'two'.
        Statement::executeImmediate(tr(), QStringLiteral("DELETE FROM T_TYPES"));
        Statement::executeImmediate(tr(), QStringLiteral("INSERT INTO T_TYPES (ID, V) VALUES (1, 'one')"));
        Statement::executeImmediate(tr(), QStringLiteral("INSERT INTO T_TYPES (ID, V) VALUES (2, 'two')"));
        try {
            c.run();
            ADD_FAILURE() << "ran";
        } catch (const db::Error &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("The statement text holds a NUL character at byte 32")))
                << e.message().toStdString();
        }
        Statement check(tr(), QStringLiteral("SELECT V FROM T_TYPES WHERE ID = 2"));
        check.execute();
        ASSERT_TRUE(check.fetch());
        // Row 2 still holding 'two' shows the update did not run in a cut-short form.
        EXPECT_EQ(check.value(0).toString(), QStringLiteral("two"));
    }
}

} // namespace

TEST_F(StatementTest, SingletonSelectRunsAgainAndTellsNoRowFromAnError)
{
    for (int id : {1, 2, 3})
        Statement::executeImmediate(tr(),
                                    QStringLiteral("INSERT INTO T_TYPES (ID, I) VALUES (%1, %2)").arg(id).arg(id * 10));
    Statement byId(tr(), QStringLiteral("SELECT I FROM T_TYPES WHERE ID = :ID"));
    const struct
    {
        int id;
        bool found;
        QVariant value;
    } cases[] = {{2, true, 20}, {9, false, {}}, {3, true, 30}, {1, true, 10}};
    for (const auto &c : cases) {
        byId.setParameter(QStringLiteral("ID"), c.id);
        EXPECT_EQ(byId.executeSingleton(), c.found) << "id " << c.id;
        if (c.found)
            EXPECT_EQ(byId.value(0).toInt(), c.value.toInt()) << "id " << c.id;
        // executeSingleton leaves no cursor open, so a following fetch returns false.
        EXPECT_FALSE(byId.fetch()) << "no cursor is left open";
    }
    Statement several(tr(), QStringLiteral("SELECT I FROM T_TYPES"));
    // Three rows match, and a singleton select must refuse more than one.
    EXPECT_THROW(several.executeSingleton(), db::Error);
    // A fresh statement after the throw shows the transaction still works.
    EXPECT_EQ(Statement(tr(), QStringLiteral("SELECT COUNT(*) FROM T_TYPES")).executeSingleton(), true)
        << "the transaction stays usable";
}
