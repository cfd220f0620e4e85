/*
 * Tests the Weighing station logic against an embedded database with master data. Each test opens
 * station "1" and its records, then drives firstWeighing and secondWeighing with readings built
 * from text and checks the columns stored in MAL02_IO_RECORDS. The cases cover how weighing1,
 * gross, tare and direction come out for vehicles with and without a standard tare, refusals that
 * write no record, the rule that a second weighing needs an open record, and how saves of the
 * station row through ConfigTanimQuery are stamped and committed.
 */
#include "StationFixture.h"

#include "core/weighing/FirstWeighing.h"
#include "core/weighing/SecondWeighing.h"
#include "db/DataSet.h"
#include "station/Weighing.h"

#include <QDate>

#include <gtest/gtest.h>

using core::weighing::WeightReading;
using station::Weighing;
using namespace station::test;

namespace {

class WeighingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_db = support::TestDatabase::embedded();
        addMasterData(tr());
        m_weighing = std::make_unique<Weighing>(tr(), kUserKey);
        m_weighing->openStation(QStringLiteral("1"));
        m_weighing->openRecords();
    }

    db::Transaction &tr() { return m_db->transaction(); }
    int recordCount() { return scalar(tr(), QStringLiteral("SELECT COUNT(*) FROM MAL02_IO_RECORDS")).toInt(); }

    // Chooses the card's vehicle the way the card does: edit, set, save.
    void chooseVehicle(int key)
    {
        // The station's config row; posting it goes through the same save path the card uses.
        db::DataSet &row = m_weighing->ConfigTanimQuery();
        row.edit();
        row.setValue(QStringLiteral("GEN03_KEY"), key);
        row.post();
    }

    std::unique_ptr<support::TestDatabase> m_db;
    std::unique_ptr<Weighing> m_weighing;
};

WeightReading live(const char *text)
{
    return WeightReading::delivered(QString::fromLatin1(text));
}

} // namespace

TEST_F(WeighingTest, FirstAndSecondWeighingAsStored)
{
    // weighing1, gross and tare are the expected stored values and io the expected direction.
    // grossAtCreation says whether the creation time goes to the gross or to the tare time column.
    const struct
    {
        const char *name;
        int vehicle;
        WeightReading first;
        WeightReading second;
        double weighing1, gross, tare;
        int io;
        bool grossAtCreation;
    } cases[] = {
        {"standard tare stands in for the weight", kTaredVehicle, live("  7777"), live("9800"), 1500, 9800, 1500, 1,
         false},
        {"heavier first", kPlainVehicle, live("14200"), live("5200"), 14200, 14200, 5200, 1, true},
        {"heavier second, vehicle without tare", kPlainVehicle, live("5200"), live("14200"), 5200, 14200, 5200, -1,
         false},
        {"a real zero weighs", kPlainVehicle, live("   0.0"), live("9000"), 0, 9000, 0, -1, false},
    };
    // Cases run one after another on the same fixture; each first weighing creates a new record,
    // which becomes the current one.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        chooseVehicle(c.vehicle);
        // Taken before the save, for comparison with the creation date stamped on the record.
        const QDate today = QDate::currentDate();
        const Weighing::Result first = m_weighing->firstWeighing(c.first);
        ASSERT_EQ(first.outcome, Weighing::Outcome::Saved);
        ASSERT_GT(first.key, 0);
        const QString where = QStringLiteral(" FROM MAL02_IO_RECORDS WHERE MAL02_KEY = %1").arg(first.key);
        const auto stored = [&](const char *column) {
            return scalar(tr(), QStringLiteral("SELECT ") + QString::fromLatin1(column) + where);
        };
        EXPECT_DOUBLE_EQ(stored("MAL02_WEIGHING1").toDouble(), c.weighing1);
        // Until the second weighing the gross is NULL, direction 0 and print flag "H", which marks
        // an open, unprinted record.
        EXPECT_FALSE(stored("MAL02_BRUT_WEIGHT").isValid());
        EXPECT_EQ(stored("MAL02_IO").toInt(), 0);
        EXPECT_EQ(stored("MAL02_ISPRINT").toString(), QStringLiteral("H"));
        EXPECT_EQ(stored("MAL02_CR_DATE").toDate(), today);
        EXPECT_TRUE(stored("MAL02_CR_TIME").toTime().isValid());
        EXPECT_EQ(stored("GEN02_KEY").toInt(), 1);
        EXPECT_EQ(stored("GEN03_KEY").toInt(), c.vehicle);
        EXPECT_EQ(stored("CAR01_KEY1").toInt(), 2);
        EXPECT_EQ(stored("CAR02_KEY1").toInt(), 2);
        EXPECT_EQ(stored("SQL01_KEY").toInt(), 1);
        EXPECT_EQ(stored("SYS01_KEY").toInt(), kUserKey);
        // The record is current, so the second weighing acts on it.
        EXPECT_EQ(m_weighing->IOIBQuery().value(QStringLiteral("MAL02_KEY")).toLongLong(), first.key);

        const Weighing::Result second = m_weighing->secondWeighing(c.second);
        ASSERT_EQ(second.outcome, Weighing::Outcome::Saved);
        EXPECT_EQ(second.key, first.key);
        // MAL02_WEIGHING2 is always the raw second reading, whichever role it takes.
        EXPECT_DOUBLE_EQ(stored("MAL02_WEIGHING2").toDouble(), *c.second.value());
        EXPECT_DOUBLE_EQ(stored("MAL02_BRUT_WEIGHT").toDouble(), c.gross);
        EXPECT_DOUBLE_EQ(stored("MAL02_TARA").toDouble(), c.tare);
        EXPECT_DOUBLE_EQ(stored("MAL02_NET_WEIGHT").toDouble(), c.gross - c.tare);
        EXPECT_EQ(stored("MAL02_IO").toInt(), c.io);
        const QTime created = stored("MAL02_CR_TIME").toTime();
        const char *creationDated = c.grossAtCreation ? "MAL02_BRUT_WEIGHT_TIME" : "MAL02_TARA_TIME";
        // The first weighing's time is carried to whichever column its role got: gross when
        // heavier first, tare otherwise.
        EXPECT_EQ(stored(creationDated).toTime(), created);
        EXPECT_EQ(stored("MAL02_BRUT_WEIGHT_DATE").toDate(), today);
        EXPECT_EQ(stored("MAL02_TARA_DATE").toDate(), today);
        // The re-read after the save brings the net weight the database computed.
        EXPECT_DOUBLE_EQ(m_weighing->IOIBQuery().value(QStringLiteral("MAL02_NET_WEIGHT")).toDouble(),
                         c.gross - c.tare);
    }
}

TEST_F(WeighingTest, RefusalsWriteNothing)
{
    using namespace core::weighing;
    // No record exists yet, so the second weighing below has nothing open to act on.
    const int before = recordCount();
    EXPECT_EQ(m_weighing->firstWeighing(WeightReading::nothingReceived()).warning->text, kNoWeightYet);
    EXPECT_EQ(m_weighing->firstWeighing(WeightReading::linkFailed(QStringLiteral("COM1 gone"))).warning->text,
              kScaleLinkFailed + QStringLiteral("COM1 gone"));
    EXPECT_EQ(m_weighing->secondWeighing(live("9000")).warning->text, kIncorectOption);

    // Removes the station's report and vehicle; openStation must be called again for the change to
    // be read.
    exec(tr(), QStringLiteral("UPDATE GEN02_CONFIG SET SQL01_KEY = NULL, GEN03_KEY = NULL WHERE GEN02_KEY = 1"));
    m_weighing->openStation(QStringLiteral("1"));
    const Weighing::Result missing = m_weighing->firstWeighing(live("9000"));
    EXPECT_EQ(missing.outcome, Weighing::Outcome::Refused);
    // Refused before any insert, so the count below is unchanged.
    EXPECT_EQ(missing.warning, (WeighingWarning{kReportNeedSelect, 4000}));
    EXPECT_EQ(recordCount(), before);
}

TEST_F(WeighingTest, SecondWeighingOnlyOnAnOpenRecord)
{
    using namespace core::weighing;
    ASSERT_EQ(m_weighing->firstWeighing(live("14200")).outcome, Weighing::Outcome::Saved);
    // A missing reading does not use up the open record; the 5200 that follows still saves.
    EXPECT_EQ(m_weighing->secondWeighing(WeightReading::nothingReceived()).warning->text, kNoWeightYet);
    ASSERT_EQ(m_weighing->secondWeighing(live("5200")).outcome, Weighing::Outcome::Saved);
    // The record is already complete, so a further reading is refused and the tare stays 5200.
    const Weighing::Result again = m_weighing->secondWeighing(live("3000"));
    EXPECT_EQ(again.warning, (WeighingWarning{kIncorectOption, 2000}));
    EXPECT_DOUBLE_EQ(scalar(tr(), QStringLiteral("SELECT MAL02_TARA FROM MAL02_IO_RECORDS")).toDouble(), 5200);
}

TEST_F(WeighingTest, StationRowSavesAreStampedAndCommitted)
{
    // Clears the stamp and commits, so the check below can only see a stamp written by the save.
    exec(tr(), QStringLiteral("UPDATE GEN02_CONFIG SET SYS01_KEY = NULL"));
    tr().commitRetaining();
    chooseVehicle(kTaredVehicle);
    // Posting the station row stamps it with the user's key.
    EXPECT_EQ(scalar(tr(), QStringLiteral("SELECT SYS01_KEY FROM GEN02_CONFIG WHERE GEN02_KEY = 1")).toInt(), kUserKey);
    // The re-read after the save shows the stored choice by its name.
    EXPECT_EQ(m_weighing->ConfigTanimQuery().value(QStringLiteral("GEN03_CAR_NO")).toString(),
              QStringLiteral("PB 7777 TT"));
    // Rolling back after the save still leaves kTaredVehicle, which shows the post was committed
    // rather than left pending in the open transaction.
    tr().rollbackRetaining();
    EXPECT_EQ(scalar(tr(), QStringLiteral("SELECT GEN03_KEY FROM GEN02_CONFIG WHERE GEN02_KEY = 1")).toInt(),
              kTaredVehicle);
}
