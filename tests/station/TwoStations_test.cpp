/*
 * Tests two weighing stations that share one server database through separate connections. The
 * fixture's own transaction serves station "1". A second Database, opened with the server's name
 * and parameters, and its Transaction serve station "2". Each test saves a first weighing on
 * station "1", then refreshes and locates that record on station "2", and checks what a second
 * weighing does when the record was completed, or is being updated, on the other connection.
 * stored() reads through a fresh transaction that it commits, so it is not tied to either
 * station's transaction.
 */
#include "StationFixture.h"

#include "db/DataSet.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "station/Weighing.h"

#include <gtest/gtest.h>

using core::weighing::WeightReading;
using station::Weighing;
using namespace station::test;

namespace {

// Two stations on one server, each with its own connection, as two programs run them.
class TwoStationsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_server = support::TestDatabase::server();
        addMasterData(m_server->transaction());
        // A separate connection keeps the second station out of the first station's transaction.
        m_otherDb = std::make_unique<db::Database>(m_server->name(), m_server->params());
        m_otherDb->open();
        m_otherTr = std::make_unique<db::Transaction>(*m_otherDb);
        m_first = std::make_unique<Weighing>(m_server->transaction(), kUserKey);
        m_second = std::make_unique<Weighing>(*m_otherTr, kUserKey);
        m_first->openStation(QStringLiteral("1"));
        m_second->openStation(QStringLiteral("2"));
        m_first->openRecords();
        m_second->openRecords();
    }

    // Releases the second station, then its transaction, then its connection, each before the
    // object it depends on and before m_first and m_server are destroyed.
    void TearDown() override
    {
        m_second.reset();
        m_otherTr.reset();
        m_otherDb.reset();
    }

    QVariant stored(const QString &column, qint64 key)
    {
        // Each read opens a new transaction and commits it.
        db::Transaction look(*m_otherDb);
        const QVariant value =
            scalar(look, QStringLiteral("SELECT %1 FROM MAL02_IO_RECORDS WHERE MAL02_KEY = %2").arg(column).arg(key));
        look.commit();
        return value;
    }

    std::unique_ptr<support::TestDatabase> m_server;
    std::unique_ptr<db::Database> m_otherDb;
    std::unique_ptr<db::Transaction> m_otherTr;
    std::unique_ptr<Weighing> m_first;
    std::unique_ptr<Weighing> m_second;
};

} // namespace

TEST_F(TwoStationsTest, SecondStationSeesTheRecordAfterTheCommit)
{
    const Weighing::Result first = m_first->firstWeighing(WeightReading::delivered(QStringLiteral("14200")));
    ASSERT_EQ(first.outcome, Weighing::Outcome::Saved);
    // The second station's records were read before this record existed, so they must be refreshed
    // before locate can find it.
    m_second->IOIBQuery().refresh();
    ASSERT_TRUE(m_second->IOIBQuery().locate(QStringLiteral("MAL02_KEY"), first.key));
    const Weighing::Result second = m_second->secondWeighing(WeightReading::delivered(QStringLiteral("5200")));
    EXPECT_EQ(second.outcome, Weighing::Outcome::Saved);
    // 14200 minus 5200 stored by the other station gives 9000.
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("MAL02_NET_WEIGHT"), first.key).toDouble(), 9000);
}

TEST_F(TwoStationsTest, ARecordCompletedElsewhereIsNotOverwritten)
{
    const Weighing::Result first = m_first->firstWeighing(WeightReading::delivered(QStringLiteral("14200")));
    ASSERT_EQ(first.outcome, Weighing::Outcome::Saved);
    // Both stations hold the record open.
    m_second->IOIBQuery().refresh();
    ASSERT_TRUE(m_second->IOIBQuery().locate(QStringLiteral("MAL02_KEY"), first.key));

    ASSERT_EQ(m_first->secondWeighing(WeightReading::delivered(QStringLiteral("5200"))).outcome,
              Weighing::Outcome::Saved);
    // Station "2" still holds the record as it was before station "1" completed it.
    const Weighing::Result late = m_second->secondWeighing(WeightReading::delivered(QStringLiteral("6100")));
    EXPECT_EQ(late.outcome, Weighing::Outcome::CompletedElsewhere);
    EXPECT_EQ(late.warning->text, Weighing::kCompletedElsewhere);
    // The server still holds station "1"'s 5200, not the late 6100.
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("MAL02_TARA"), first.key).toDouble(), 5200);
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("MAL02_WEIGHING2"), first.key).toDouble(), 5200);
    // The late station now shows what the server holds.
    db::DataSet &records = m_second->IOIBQuery();
    // The refused save does not leave the dataset in edit; it is back in Browse on the server's
    // row.
    EXPECT_EQ(records.state(), db::DataSet::State::Browse);
    EXPECT_EQ(records.value(QStringLiteral("MAL02_KEY")).toLongLong(), first.key);
    EXPECT_DOUBLE_EQ(records.value(QStringLiteral("MAL02_TARA")).toDouble(), 5200);
}

TEST_F(TwoStationsTest, ARecordBeingCompletedElsewhereIsLeftAlone)
{
    const Weighing::Result first = m_first->firstWeighing(WeightReading::delivered(QStringLiteral("14200")));
    ASSERT_EQ(first.outcome, Weighing::Outcome::Saved);
    m_second->IOIBQuery().refresh();
    ASSERT_TRUE(m_second->IOIBQuery().locate(QStringLiteral("MAL02_KEY"), first.key));
    // The first station's save is under way: its update is not yet committed.
    db::Transaction &busy = m_server->transaction();
    // The update is left uncommitted on station "1"'s connection, so the row is locked by another
    // transaction when station "2" tries its save.
    exec(busy,
         QStringLiteral("UPDATE MAL02_IO_RECORDS SET MAL02_BRUT_WEIGHT = 14200, MAL02_TARA = 5200 "
                        "WHERE MAL02_KEY = %1")
             .arg(first.key));
    const Weighing::Result late = m_second->secondWeighing(WeightReading::delivered(QStringLiteral("6100")));
    EXPECT_EQ(late.outcome, Weighing::Outcome::CompletedElsewhere);
    // Committing now makes the update visible to stored().
    busy.commitRetaining();
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("MAL02_TARA"), first.key).toDouble(), 5200);
    // The exec never set MAL02_WEIGHING2, so a NULL here shows the late station wrote nothing.
    EXPECT_FALSE(stored(QStringLiteral("MAL02_WEIGHING2"), first.key).isValid());
    EXPECT_EQ(m_second->IOIBQuery().state(), db::DataSet::State::Browse);
}
