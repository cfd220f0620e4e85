#include "TestDatabase.h"

#include "db/DataSet.h"
#include "db/DataSetModel.h"
#include "db/Error.h"
#include "db/Statement.h"

#include <gtest/gtest.h>

#include <QDate>

#include <algorithm>

using db::DataSet;

namespace {

// Store rows: the smallest master-data table, written through the four statements.
void setUpStores(DataSet &ds)
{
    ds.setSelectSql(QStringLiteral("SELECT * FROM GEN05_STORE ORDER BY GEN05_KEY"));
    ds.setInsertSql(QStringLiteral("INSERT INTO GEN05_STORE (GEN05_KEY, GEN05_KOD, GEN05_NAME, GEN05_AKTIV) "
                                   "VALUES (:GEN05_KEY, :GEN05_KOD, :GEN05_NAME, :GEN05_AKTIV)"));
    ds.setModifySql(QStringLiteral("UPDATE GEN05_STORE SET GEN05_KOD = :GEN05_KOD, GEN05_NAME = :GEN05_NAME, "
                                   "GEN05_AKTIV = :GEN05_AKTIV WHERE GEN05_KEY = :OLD_GEN05_KEY"));
    ds.setDeleteSql(QStringLiteral("DELETE FROM GEN05_STORE WHERE GEN05_KEY = :OLD_GEN05_KEY"));
    ds.setRefreshSql(QStringLiteral("SELECT * FROM GEN05_STORE WHERE GEN05_KEY = :GEN05_KEY"));
}

class DataSetTest : public ::testing::Test
{
protected:
    void SetUp() override { m_db = support::TestDatabase::embedded(); }
    db::Transaction &tr() { return m_db->transaction(); }

    void exec(const QString &sql) { db::Statement::executeImmediate(tr(), sql); }
    QVariant scalar(const QString &sql)
    {
        db::Statement q(tr(), sql);
        q.execute();
        return q.fetch() ? q.value(0) : QVariant();
    }
    void record(DataSet &ds)
    {
        QObject::connect(&ds, &DataSet::afterOpen, [this] { m_events << QStringLiteral("afterOpen"); });
        QObject::connect(&ds, &DataSet::afterScroll, [this] { m_events << QStringLiteral("afterScroll"); });
        QObject::connect(&ds, &DataSet::afterInsert, [this] { m_events << QStringLiteral("afterInsert"); });
        QObject::connect(&ds, &DataSet::afterPost, [this] { m_events << QStringLiteral("afterPost"); });
        QObject::connect(&ds, &DataSet::afterCancel, [this] { m_events << QStringLiteral("afterCancel"); });
        QObject::connect(&ds, &DataSet::afterDelete, [this] { m_events << QStringLiteral("afterDelete"); });
        QObject::connect(&ds, &DataSet::dataChanged,
                         [this](const QString &f) { m_events << QStringLiteral("data:") + f; });
        QObject::connect(&ds, &DataSet::stateChanged, [this](DataSet::State s) {
            static const char *names[] = {"Inactive", "Browse", "Edit", "Insert"};
            m_events << QStringLiteral("state:") + QLatin1String(names[int(s)]);
        });
        ds.addBeforePost([this] { m_events << QStringLiteral("beforePost"); });
    }

    std::unique_ptr<support::TestDatabase> m_db;
    QStringList m_events;
};

TEST_F(DataSetTest, StatesAndEventsThroughInsertEditPostCancelDelete)
{
    DataSet ds(tr());
    setUpStores(ds);
    ds.setGenerator(QStringLiteral("GEN05_KEY"), QStringLiteral("GEN05_KEY"), DataSet::GeneratorTiming::OnNewRecord);
    record(ds);
    EXPECT_EQ(ds.state(), DataSet::State::Inactive);
    ds.open();
    EXPECT_EQ(m_events, (QStringList{"state:Browse", "afterOpen", "afterScroll"}));
    EXPECT_TRUE(ds.isEmpty());

    m_events.clear();
    QObject::connect(&ds, &DataSet::afterInsert,
                     [&] { ds.field(QStringLiteral("GEN05_AKTIV")) = QStringLiteral("Y"); });
    ds.append();
    EXPECT_EQ(ds.state(), DataSet::State::Insert);
    EXPECT_FALSE(ds.field(QStringLiteral("GEN05_KEY")).isNull()) << "key taken when the row starts";
    ds.field(QStringLiteral("GEN05_NAME")) = QStringLiteral("Main yard");
    ds.post();
    EXPECT_EQ(m_events,
              (QStringList{"state:Insert", "data:GEN05_KEY", "afterInsert", "data:GEN05_AKTIV", "afterScroll",
                           "data:GEN05_NAME", "beforePost", "state:Browse", "afterPost"}));
    const int key = ds.field(QStringLiteral("GEN05_KEY")).asInt();
    EXPECT_EQ(scalar(QStringLiteral("SELECT GEN05_NAME || GEN05_AKTIV FROM GEN05_STORE WHERE GEN05_KEY = %1").arg(key)),
              QVariant(QStringLiteral("Main yardY")));

    m_events.clear();
    ds.edit();
    ds.field(QStringLiteral("GEN05_NAME")) = QStringLiteral("Changed");
    ds.cancel();
    EXPECT_EQ(ds.field(QStringLiteral("GEN05_NAME")).asString(), QStringLiteral("Main yard"));
    EXPECT_EQ(m_events, (QStringList{"state:Edit", "data:GEN05_NAME", "state:Browse", "afterCancel"}));

    ds.edit();
    ds.field(QStringLiteral("GEN05_KOD")) = QStringLiteral("MY");
    ds.post();
    EXPECT_EQ(scalar(QStringLiteral("SELECT GEN05_KOD FROM GEN05_STORE WHERE GEN05_KEY = %1").arg(key)),
              QVariant(QStringLiteral("MY")));

    m_events.clear();
    ds.remove();
    EXPECT_EQ(m_events, (QStringList{"afterDelete", "afterScroll"}));
    EXPECT_EQ(ds.recordCount(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM GEN05_STORE")).toInt(), 0);
}

TEST_F(DataSetTest, FieldsRefuseWrongStateAndWrongType)
{
    exec(QStringLiteral("INSERT INTO GEN05_STORE (GEN05_KEY, GEN05_NAME) VALUES (1, 'A')"));
    DataSet ds(tr());
    setUpStores(ds);
    ds.open();
    EXPECT_THROW(ds.field(QStringLiteral("GEN05_NAME")) = QStringLiteral("x"), db::Error) << "browse state";
    EXPECT_THROW(ds.field(QStringLiteral("NO_SUCH")), db::Error);
    ds.edit();
    EXPECT_THROW(ds.field(QStringLiteral("GEN05_KEY")) = QStringLiteral("twelve"), db::Error);
    EXPECT_THROW(ds.field(QStringLiteral("GEN05_KEY")) = 2.5, db::Error);
    ds.field(QStringLiteral("GEN05_KEY")) = QStringLiteral(" 12 ");
    EXPECT_EQ(ds.field(QStringLiteral("GEN05_KEY")).value(), QVariant(12));
    ds.field(QStringLiteral("GEN05_KOD")) = QString("");
    EXPECT_FALSE(ds.field(QStringLiteral("GEN05_KOD")).isNull());
    ds.field(QStringLiteral("GEN05_NAME")).clear();
    EXPECT_TRUE(ds.field(QStringLiteral("GEN05_NAME")).isNull());
}

TEST_F(DataSetTest, FailedPostKeepsTheRowAndWritesNothing)
{
    exec(QStringLiteral("INSERT INTO GEN05_STORE (GEN05_KEY, GEN05_NAME) VALUES (1, 'Taken')"));
    DataSet ds(tr());
    setUpStores(ds);
    ds.open();
    ds.append();
    ds.field(QStringLiteral("GEN05_KEY")) = 1;
    ds.field(QStringLiteral("GEN05_NAME")) = QStringLiteral("Duplicate");
    EXPECT_THROW(ds.post(), db::Error);
    EXPECT_EQ(ds.state(), DataSet::State::Insert);
    EXPECT_EQ(ds.field(QStringLiteral("GEN05_NAME")).asString(), QStringLiteral("Duplicate"));

    ds.addBeforePost([] { throw db::Error(QStringLiteral("post"), QStringLiteral("Choose a store name")); });
    ds.field(QStringLiteral("GEN05_KEY")) = 2;
    EXPECT_THROW(ds.post(), db::Error);
    EXPECT_EQ(ds.state(), DataSet::State::Insert);
    ds.cancel();
    tr().commitRetaining();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM GEN05_STORE")).toInt(), 1);
    EXPECT_EQ(ds.recordCount(), 1);
}

TEST_F(DataSetTest, GeneratorTakenOnPostOnlyWhenPosted)
{
    DataSet ds(tr());
    ds.setSelectSql(QStringLiteral("SELECT * FROM GEN01_SECIM ORDER BY GEN01_LISTE"));
    ds.setInsertSql(QStringLiteral("INSERT INTO GEN01_SECIM (GEN01_KEY, GEN01_FLT, GEN01_LISTE) "
                                   "VALUES (:GEN01_KEY, :GEN01_FLT, :GEN01_LISTE)"));
    ds.setGenerator(QStringLiteral("GEN01_KEY"), QStringLiteral("GEN01_KEY"), DataSet::GeneratorTiming::OnPost);
    ds.open();
    const qint64 before = scalar(QStringLiteral("SELECT GEN_ID(GEN01_KEY, 0) FROM RDB$DATABASE")).toLongLong();

    ds.append();
    EXPECT_TRUE(ds.field(QStringLiteral("GEN01_KEY")).isNull());
    ds.cancel();
    EXPECT_EQ(scalar(QStringLiteral("SELECT GEN_ID(GEN01_KEY, 0) FROM RDB$DATABASE")).toLongLong(), before)
        << "a cancelled row takes no key";

    ds.append();
    ds.field(QStringLiteral("GEN01_FLT")) = QStringLiteral("MAL02_TEXT1");
    ds.field(QStringLiteral("GEN01_LISTE")) = QStringLiteral("Wheat");
    ds.post();
    EXPECT_EQ(ds.field(QStringLiteral("GEN01_KEY")).asInt64(), before + 1);
    EXPECT_THROW(ds.setGenerator(QStringLiteral("GEN01_KEY"), QStringLiteral("X; DROP TABLE T"),
                                 DataSet::GeneratorTiming::OnPost),
                 db::Error);
}

TEST_F(DataSetTest, KeyOfANewRowIsDrawnOnlyOnceSomebodyNeedsIt)
{
    DataSet ds(tr());
    setUpStores(ds);
    ds.setGenerator(QStringLiteral("GEN05_KEY"), QStringLiteral("GEN05_KEY"), DataSet::GeneratorTiming::OnNewRecord);
    ds.open();
    const auto generator = [this] {
        return scalar(QStringLiteral("SELECT GEN_ID(GEN05_KEY, 0) FROM RDB$DATABASE")).toLongLong();
    };
    const qint64 before = generator();
    ds.append();
    ds.field(QStringLiteral("GEN05_NAME")) = QStringLiteral("North");
    ds.cancel();
    EXPECT_EQ(generator(), before) << "a cancelled row nobody read takes no key";

    ds.append();
    EXPECT_EQ(ds.field(QStringLiteral("GEN05_KEY")).asInt64(), before + 1);
    ds.cancel();
    EXPECT_EQ(generator(), before + 1) << "a key once read is spent, as before";

    ds.append();
    ds.field(QStringLiteral("GEN05_NAME")) = QStringLiteral("South");
    ds.post();
    EXPECT_EQ(ds.field(QStringLiteral("GEN05_KEY")).asInt64(), before + 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT GEN05_NAME FROM GEN05_STORE WHERE GEN05_KEY = %1").arg(before + 2)),
              QVariant(QStringLiteral("South")));
}

TEST_F(DataSetTest, AKeyTheInsertUsesTwiceIsOneKey)
{
    DataSet ds(tr());
    setUpStores(ds);
    ds.setInsertSql(QStringLiteral("INSERT INTO GEN05_STORE (GEN05_KEY, GEN05_KOD, GEN05_NAME) "
                                   "VALUES (:GEN05_KEY, 'S-' || :GEN05_KEY, :GEN05_NAME)"));
    ds.setGenerator(QStringLiteral("GEN05_KEY"), QStringLiteral("GEN05_KEY"), DataSet::GeneratorTiming::OnNewRecord);
    ds.open();
    ds.append();
    ds.field(QStringLiteral("GEN05_NAME")) = QStringLiteral("East");
    ds.post();
    const qint64 key = ds.field(QStringLiteral("GEN05_KEY")).asInt64();
    EXPECT_EQ(ds.field(QStringLiteral("GEN05_KOD")).asString(), QStringLiteral("S-%1").arg(key));
    EXPECT_EQ(scalar(QStringLiteral("SELECT GEN05_KOD FROM GEN05_STORE WHERE GEN05_KEY = %1").arg(key)),
              QVariant(QStringLiteral("S-%1").arg(key)));
}

TEST_F(DataSetTest, RefreshAfterPostReadsWhatTheServerComputed)
{
    DataSet ds(tr());
    ds.setSelectSql(
        QStringLiteral("SELECT MAL02_KEY, MAL02_BRUT_WEIGHT, MAL02_TARA, MAL02_NET_WEIGHT FROM MAL02_IO_RECORDS"));
    ds.setInsertSql(QStringLiteral("INSERT INTO MAL02_IO_RECORDS (MAL02_KEY, MAL02_BRUT_WEIGHT, MAL02_TARA) "
                                   "VALUES (:MAL02_KEY, :MAL02_BRUT_WEIGHT, :MAL02_TARA)"));
    ds.setModifySql(QStringLiteral("UPDATE MAL02_IO_RECORDS SET MAL02_BRUT_WEIGHT = :MAL02_BRUT_WEIGHT, "
                                   "MAL02_TARA = :MAL02_TARA WHERE MAL02_KEY = :OLD_MAL02_KEY"));
    ds.setRefreshSql(QStringLiteral("SELECT MAL02_NET_WEIGHT FROM MAL02_IO_RECORDS WHERE MAL02_KEY = :MAL02_KEY"));
    ds.setGenerator(QStringLiteral("MAL02_KEY"), QStringLiteral("MAL02_KEY"), DataSet::GeneratorTiming::OnNewRecord);
    ds.open();
    ds.append();
    ds.field(QStringLiteral("MAL02_BRUT_WEIGHT")) = 40120.0;
    ds.post();
    EXPECT_TRUE(ds.field(QStringLiteral("MAL02_NET_WEIGHT")).isNull()) << "tare still empty";
    ds.edit();
    ds.field(QStringLiteral("MAL02_TARA")) = 14020.0;
    ds.post();
    EXPECT_DOUBLE_EQ(ds.field(QStringLiteral("MAL02_NET_WEIGHT")).asDouble(), 26100.0);
}

TEST_F(DataSetTest, SavedRowHoldsWhatTheServerStoredWhetherHandedBackOrReadAgain)
{
    // The server changes what it is given: the name is stored in capitals.
    exec(QStringLiteral("CREATE TRIGGER T_RECORDS_NOTE FOR MAL02_IO_RECORDS BEFORE INSERT OR UPDATE AS BEGIN "
                        "NEW.MAL02_NOT = UPPER(NEW.MAL02_NOT); END"));
    exec(QStringLiteral("INSERT INTO CAR01_FIRMALAR (CAR01_KEY, CAR01_NAME) VALUES (5, 'Alpha')"));
    tr().commit();
    const QString byKey = QStringLiteral(" WHERE MAL02_IO_RECORDS.MAL02_KEY = :MAL02_KEY");
    const struct
    {
        const char *name;
        QString net;
        QString refresh;
    } cases[] = {
        {"the table's own columns", QStringLiteral("MAL02_NET_WEIGHT"),
         QStringLiteral("SELECT * FROM MAL02_IO_RECORDS") + byKey},
        {"some of them, renamed", QStringLiteral("NET"),
         QStringLiteral("SELECT MAL02_NET_WEIGHT AS NET, MAL02_NOT FROM MAL02_IO_RECORDS") + byKey},
        {"with a looked-up name", QStringLiteral("MAL02_NET_WEIGHT"),
         QStringLiteral("SELECT MAL02_IO_RECORDS.*, CAR01_FIRMALAR.CAR01_NAME FROM MAL02_IO_RECORDS LEFT OUTER JOIN "
                        "CAR01_FIRMALAR ON (MAL02_IO_RECORDS.CAR01_KEY1 = CAR01_FIRMALAR.CAR01_KEY)") +
             byKey},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DataSet ds(tr());
        ds.setSelectSql(QStringLiteral("SELECT MAL02_IO_RECORDS.*, CAST(NULL AS DOUBLE PRECISION) AS NET, "
                                       "CAST(NULL AS VARCHAR(100)) AS CAR01_NAME FROM MAL02_IO_RECORDS WHERE 1 = 0"));
        ds.setInsertSql(QStringLiteral("INSERT INTO MAL02_IO_RECORDS (MAL02_KEY, CAR01_KEY1, MAL02_BRUT_WEIGHT, "
                                       "MAL02_TARA, MAL02_NOT) VALUES (:MAL02_KEY, :CAR01_KEY1, :MAL02_BRUT_WEIGHT, "
                                       ":MAL02_TARA, :MAL02_NOT)"));
        ds.setRefreshSql(c.refresh);
        ds.setGenerator(QStringLiteral("MAL02_KEY"), QStringLiteral("MAL02_KEY"),
                        DataSet::GeneratorTiming::OnNewRecord);
        ds.open();
        // A key read before the save is drawn there; one nobody read is drawn by the save.
        for (const bool keyReadFirst : {true, false}) {
            SCOPED_TRACE(keyReadFirst ? "key read before the save" : "key left to the save");
            const double tare = keyReadFirst ? 14020.0 : 9000.5;
            const qint64 last = scalar(QStringLiteral("SELECT GEN_ID(MAL02_KEY, 0) FROM RDB$DATABASE")).toLongLong();
            ds.append();
            if (keyReadFirst)
                EXPECT_EQ(ds.field(QStringLiteral("MAL02_KEY")).asInt64(), last + 1);
            ds.field(QStringLiteral("CAR01_KEY1")) = 5;
            ds.field(QStringLiteral("MAL02_BRUT_WEIGHT")) = 40120.0;
            ds.field(QStringLiteral("MAL02_TARA")) = tare;
            ds.field(QStringLiteral("MAL02_NOT")) = QStringLiteral("lot %1").arg(tare);
            ds.post();
            EXPECT_EQ(ds.rowsAffected(), 1);
            const qint64 key = ds.field(QStringLiteral("MAL02_KEY")).asInt64();
            EXPECT_EQ(key, last + 1);
            EXPECT_EQ(scalar(QStringLiteral("SELECT GEN_ID(MAL02_KEY, 0) FROM RDB$DATABASE")).toLongLong(), key);

            db::Statement stored(tr(), c.refresh);
            stored.setParameter(QStringLiteral("MAL02_KEY"), key);
            ASSERT_TRUE(stored.executeSingleton());
            for (int i = 0; i < stored.columnCount(); ++i)
                EXPECT_EQ(ds.value(stored.column(i).alias), stored.value(i)) << stored.column(i).alias.toStdString();
            EXPECT_DOUBLE_EQ(ds.field(c.net).asDouble(), 40120.0 - tare);
            EXPECT_EQ(ds.field(QStringLiteral("MAL02_NOT")).asString(), QStringLiteral("LOT %1").arg(tare));
        }
    }
}

TEST_F(DataSetTest, DetailFollowsItsMaster)
{
    exec(QStringLiteral("INSERT INTO CAR01_FIRMALAR (CAR01_KEY, CAR01_NAME) VALUES (1, 'Alpha')"));
    exec(QStringLiteral("INSERT INTO CAR01_FIRMALAR (CAR01_KEY, CAR01_NAME) VALUES (2, 'Beta')"));
    exec(QStringLiteral("INSERT INTO CAR01_FIRMALAR (CAR01_KEY, CAR01_NAME) VALUES (3, 'Gamma')"));
    exec(QStringLiteral("INSERT INTO CAR02_ADRESLER (CAR02_KEY, CAR01_KEY, CAR02_CITY) VALUES (10, 1, 'Sofia')"));
    exec(QStringLiteral("INSERT INTO CAR02_ADRESLER (CAR02_KEY, CAR01_KEY, CAR02_CITY) VALUES (11, 1, 'Varna')"));
    exec(QStringLiteral("INSERT INTO CAR02_ADRESLER (CAR02_KEY, CAR01_KEY, CAR02_CITY) VALUES (20, 2, 'Ruse')"));

    DataSet companies(tr());
    companies.setSelectSql(QStringLiteral("SELECT * FROM CAR01_FIRMALAR ORDER BY CAR01_KEY"));
    DataSet addresses(tr());
    addresses.setSelectSql(
        QStringLiteral("SELECT * FROM CAR02_ADRESLER WHERE CAR01_KEY = :CAR01_KEY ORDER BY CAR02_CITY"));
    addresses.setInsertSql(QStringLiteral("INSERT INTO CAR02_ADRESLER (CAR02_KEY, CAR01_KEY, CAR02_CITY) "
                                          "VALUES (:CAR02_KEY, :CAR01_KEY, :CAR02_CITY)"));
    addresses.setMaster(&companies);
    companies.open();
    addresses.open();

    auto cities = [&] {
        QStringList out;
        for (int row = 0; row < addresses.recordCount(); ++row)
            out << addresses.valueAt(row, addresses.fieldIndex(QStringLiteral("CAR02_CITY"))).toString();
        return out;
    };
    struct Step
    {
        std::function<void()> move;
        QStringList expected;
    };
    const Step steps[] = {
        {[] {}, {"Sofia", "Varna"}},
        {[&] { companies.next(); }, {"Ruse"}},
        {[&] { companies.next(); }, {}},
        {[&] { companies.first(); }, {"Sofia", "Varna"}},
        {[&] { companies.locate(QStringLiteral("CAR01_NAME"), QStringLiteral("beta")); }, {"Ruse"}},
    };
    for (const Step &step : steps) {
        step.move();
        EXPECT_EQ(cities(), step.expected);
    }

    // A new detail row takes the master's key for a parameter that is not one of its own fields.
    companies.locate(QStringLiteral("CAR01_KEY"), 3);
    addresses.append();
    addresses.field(QStringLiteral("CAR02_KEY")) = 30;
    addresses.field(QStringLiteral("CAR01_KEY")) = companies.field(QStringLiteral("CAR01_KEY")).value();
    addresses.field(QStringLiteral("CAR02_CITY")) = QStringLiteral("Burgas");
    companies.first(); // moving the master posts the pending detail row first
    companies.locate(QStringLiteral("CAR01_KEY"), 3);
    EXPECT_EQ(cities(), QStringList{QStringLiteral("Burgas")});
}

TEST_F(DataSetTest, CachedUpdatesApplyAllOrNone)
{
    DataSet ds(tr());
    setUpStores(ds);
    ds.setCachedUpdates(true);
    ds.open();
    for (int key : {1, 2, 3}) {
        ds.append();
        ds.field(QStringLiteral("GEN05_KEY")) = key;
        ds.field(QStringLiteral("GEN05_NAME")) = QStringLiteral("S%1").arg(key);
        ds.post();
    }
    ds.first();
    ds.remove(); // row 1: inserted and deleted before applying, so never written
    EXPECT_TRUE(ds.updatesPending());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM GEN05_STORE")).toInt(), 0);
    ds.applyUpdates();
    EXPECT_FALSE(ds.updatesPending());
    EXPECT_EQ(scalar(QStringLiteral("SELECT LIST(GEN05_NAME) FROM (SELECT GEN05_NAME FROM GEN05_STORE ORDER BY 1)")),
              QVariant(QStringLiteral("S2,S3")));

    // The second change fails (duplicate key): the first must not stay written either.
    ds.append();
    ds.field(QStringLiteral("GEN05_KEY")) = 4;
    ds.post();
    ds.append();
    ds.field(QStringLiteral("GEN05_KEY")) = 2;
    ds.post();
    EXPECT_THROW(ds.applyUpdates(), db::Error);
    EXPECT_TRUE(ds.updatesPending());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM GEN05_STORE")).toInt(), 2);

    ds.cancelUpdates();
    EXPECT_FALSE(ds.updatesPending());
    EXPECT_EQ(ds.recordCount(), 2);
}

TEST_F(DataSetTest, LargeResultOpensWithoutFetchingEverything)
{
    exec(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 5000) DO BEGIN "
                        "INSERT INTO GEN05_STORE (GEN05_KEY, GEN05_NAME) VALUES (:I, 'S' || :I); I = I + 1; END END"));
    DataSet ds(tr());
    setUpStores(ds);
    ds.open();
    EXPECT_LT(ds.recordCount(), 5000);
    EXPECT_FALSE(ds.allFetched());
    ASSERT_TRUE(ds.locate(QStringLiteral("GEN05_NAME"), QStringLiteral("S4321")));
    EXPECT_EQ(ds.recNo(), 4321);
    ds.last();
    EXPECT_TRUE(ds.eof());
    EXPECT_EQ(ds.recordCount(), 5000);
    EXPECT_EQ(ds.field(QStringLiteral("GEN05_KEY")).asInt(), 4999);
    ds.refresh();
    EXPECT_EQ(ds.recNo(), 4999) << "refresh returns to the same row";
}

TEST_F(DataSetTest, ReadingEveryRowCanBeCancelledAndTakenUpAgain)
{
    constexpr int kRows = 25000;
    exec(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                        "INSERT INTO GEN05_STORE (GEN05_KEY, GEN05_NAME) VALUES (:I, 'S' || :I); I = I + 1; END END")
             .arg(kRows));
    DataSet ds(tr());
    setUpStores(ds);
    ds.open();
    QList<int> told;
    EXPECT_FALSE(ds.fetchAll([&told](int rows) {
        told << rows;
        return false;
    }));
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(ds.recordCount(), told.front());
    EXPECT_LT(ds.recordCount(), kRows);
    EXPECT_FALSE(ds.allFetched());

    EXPECT_TRUE(ds.fetchAll([&told](int rows) {
        told << rows;
        return true;
    }));
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_LT(told.back(), kRows) << "told only while rows are left";
    EXPECT_EQ(ds.recordCount(), kRows);
    ds.last();
    EXPECT_EQ(ds.field(QStringLiteral("GEN05_KEY")).asInt(), kRows - 1);
}

TEST_F(DataSetTest, ServerFilterNarrowsTheSelectAndOneRefusedChangesNothing)
{
    for (int key = 1; key <= 12; ++key)
        exec(QStringLiteral("INSERT INTO GEN05_STORE (GEN05_KEY, GEN05_NAME) VALUES (%1, 'S%1')").arg(key));
    DataSet ds(tr());
    setUpStores(ds);
    const QString select = ds.selectSql();
    ds.open();
    const auto keys = [&ds] {
        QList<int> result;
        ds.fetchAll();
        for (int row = 0; row < ds.recordCount(); ++row)
            result << ds.valueAt(row, ds.fieldIndex(QStringLiteral("GEN05_KEY"))).toInt();
        return result;
    };
    ds.setServerFilter(QStringLiteral("GEN05_STORE.GEN05_NAME STARTING WITH :VELMOR_F1"),
                       {{QStringLiteral("VELMOR_F1"), QStringLiteral("S1")}},
                       QStringLiteral("GEN05_STORE.GEN05_KEY DESC"));
    EXPECT_TRUE(ds.isActive());
    EXPECT_EQ(keys(), (QList<int>{12, 11, 10, 1}));
    EXPECT_EQ(ds.selectSql(), select);
    ds.refresh();
    EXPECT_EQ(keys(), (QList<int>{12, 11, 10, 1})) << "a refresh keeps the server's filter";

    EXPECT_THROW(ds.setServerFilter(QStringLiteral("NO_SUCH_COLUMN = 1"), {}, {}), db::Error);
    EXPECT_TRUE(ds.isActive());
    EXPECT_EQ(keys(), (QList<int>{12, 11, 10, 1}));

    ds.clearServerFilter();
    EXPECT_FALSE(ds.hasServerFilter());
    EXPECT_EQ(keys().size(), 12);
    EXPECT_EQ(keys().front(), 1);
}

TEST_F(DataSetTest, ItemModelEditsOnlyThroughTheDataSet)
{
    exec(QStringLiteral("INSERT INTO GEN05_STORE (GEN05_KEY, GEN05_NAME) VALUES (1, 'One')"));
    exec(QStringLiteral("INSERT INTO GEN05_STORE (GEN05_KEY, GEN05_NAME) VALUES (2, 'Two')"));
    DataSet ds(tr());
    setUpStores(ds);
    db::DataSetModel model(ds);
    ds.open();
    const int name = ds.fieldIndex(QStringLiteral("GEN05_NAME"));
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.headerData(name, Qt::Horizontal).toString(), QStringLiteral("GEN05_NAME"));
    EXPECT_EQ(model.data(model.index(1, name)).toString(), QStringLiteral("Two"));

    model.setAutoEdit(false);
    EXPECT_FALSE(model.setData(model.index(1, name), QStringLiteral("Changed")));
    EXPECT_FALSE(model.flags(model.index(1, name)) & Qt::ItemIsEditable);
    EXPECT_EQ(ds.state(), DataSet::State::Browse);

    model.setAutoEdit(true);
    EXPECT_TRUE(model.setData(model.index(1, name), QStringLiteral("Changed")));
    EXPECT_EQ(ds.state(), DataSet::State::Edit);
    EXPECT_EQ(ds.recNo(), 1);
    ds.post();
    EXPECT_EQ(scalar(QStringLiteral("SELECT GEN05_NAME FROM GEN05_STORE WHERE GEN05_KEY = 2")),
              QVariant(QStringLiteral("Changed")));

    ds.append();
    EXPECT_EQ(model.rowCount(), 3);
    ds.cancel();
    EXPECT_EQ(model.rowCount(), 2);

    db::DataSetModel lateModel(ds);
    EXPECT_EQ(lateModel.rowCount(), 2) << "a model made over an open data set shows its rows";
}

TEST_F(DataSetTest, ItemModelAnnouncesEveryFetchedRow)
{
    exec(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 1000) DO BEGIN "
                        "INSERT INTO GEN05_STORE (GEN05_KEY, GEN05_NAME) VALUES (:I, 'S' || :I); I = I + 1; END END"));
    DataSet ds(tr());
    setUpStores(ds);
    db::DataSetModel model(ds);
    ds.open();
    const int name = ds.fieldIndex(QStringLiteral("GEN05_NAME"));
    ASSERT_TRUE(model.canFetchMore({}));
    model.fetchMore({});
    ASSERT_EQ(model.rowCount(), ds.recordCount());
    ASSERT_LT(ds.recordCount(), 1000);

    // Deleting the last fetched row fetches the next rows inside the delete.
    const int last = ds.recordCount() - 1;
    ds.moveTo(last);
    ds.remove();
    EXPECT_GT(ds.recordCount(), last);
    EXPECT_EQ(model.rowCount(), ds.recordCount());
    EXPECT_EQ(model.data(model.index(last, name)).toString(), QStringLiteral("S%1").arg(last + 1));

    model.fetchAll();
    EXPECT_TRUE(ds.allFetched());
    EXPECT_EQ(model.rowCount(), 999);
    EXPECT_FALSE(model.canFetchMore({}));
}

class DataSetMasterTest : public DataSetTest
{
protected:
    void SetUp() override
    {
        DataSetTest::SetUp();
        exec(QStringLiteral("INSERT INTO CAR01_FIRMALAR (CAR01_KEY, CAR01_NAME) VALUES (1, 'Alpha')"));
        exec(QStringLiteral("INSERT INTO CAR01_FIRMALAR (CAR01_KEY, CAR01_NAME) VALUES (2, 'Beta')"));
        exec(QStringLiteral("INSERT INTO CAR02_ADRESLER (CAR02_KEY, CAR01_KEY, CAR02_CITY) VALUES (10, 1, 'Sofia')"));
        exec(QStringLiteral("INSERT INTO CAR02_ADRESLER (CAR02_KEY, CAR01_KEY, CAR02_CITY) VALUES (11, 1, 'Varna')"));
        exec(QStringLiteral("INSERT INTO CAR02_ADRESLER (CAR02_KEY, CAR01_KEY, CAR02_CITY) VALUES (20, 2, 'Ruse')"));
        m_companies = std::make_unique<DataSet>(tr());
        m_companies->setSelectSql(QStringLiteral("SELECT * FROM CAR01_FIRMALAR ORDER BY CAR01_KEY"));
        m_companies->setModifySql(
            QStringLiteral("UPDATE CAR01_FIRMALAR SET CAR01_NAME = :CAR01_NAME WHERE CAR01_KEY = :OLD_CAR01_KEY"));
        m_addresses = std::make_unique<DataSet>(tr());
        m_addresses->setSelectSql(
            QStringLiteral("SELECT * FROM CAR02_ADRESLER WHERE CAR01_KEY = :CAR01_KEY ORDER BY CAR02_CITY"));
        m_addresses->setMaster(m_companies.get());
        QObject::connect(m_addresses.get(), &DataSet::afterOpen, [this] { ++m_detailRuns; });
        m_companies->open();
        m_addresses->open();
    }
    QStringList cities() const
    {
        QStringList out;
        if (!m_addresses->isActive())
            return {QStringLiteral("<closed>")};
        for (int row = 0; row < m_addresses->recordCount(); ++row)
            out << m_addresses->valueAt(row, m_addresses->fieldIndex(QStringLiteral("CAR02_CITY"))).toString();
        return out;
    }

    std::unique_ptr<DataSet> m_companies;
    std::unique_ptr<DataSet> m_addresses;
    int m_detailRuns = 0;
};

TEST_F(DataSetMasterTest, ReopenedMasterKeepsItsDetailWorking)
{
    struct Case
    {
        const char *name;
        std::function<void(DataSet &)> reopen;
    };
    const Case cases[] = {
        {"close and open", [](DataSet &ds) { ds.close(), ds.open(); }},
        {"refresh", [](DataSet &ds) { ds.refresh(); }},
        {"open while open", [](DataSet &ds) { ds.open(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_companies->first();
        c.reopen(*m_companies);
        EXPECT_EQ(cities(), (QStringList{"Sofia", "Varna"}));
        m_companies->next();
        EXPECT_EQ(cities(), QStringList{QStringLiteral("Ruse")}) << "the detail still follows its master";
    }
    m_addresses->close();
    m_companies->close();
    m_companies->open();
    EXPECT_FALSE(m_addresses->isActive()) << "a detail closed by itself stays closed";
}

TEST_F(DataSetMasterTest, DetailRerunsOnlyWhenItsParameterChanged)
{
    m_addresses->next();
    ASSERT_EQ(m_addresses->recNo(), 1);
    const int runs = m_detailRuns;

    m_companies->edit();
    m_companies->field(QStringLiteral("CAR01_NAME")) = QStringLiteral("Alpha Ltd");
    m_companies->post();
    EXPECT_EQ(m_detailRuns, runs) << "the key the detail takes did not change";
    EXPECT_EQ(m_addresses->recNo(), 1) << "the detail keeps its row";
    EXPECT_EQ(m_addresses->field(QStringLiteral("CAR02_CITY")).asString(), QStringLiteral("Varna"));

    m_companies->moveTo(0);
    EXPECT_EQ(m_detailRuns, runs) << "no move, no run";
    m_companies->next();
    EXPECT_EQ(m_detailRuns, runs + 1);
    EXPECT_EQ(cities(), QStringList{QStringLiteral("Ruse")});
}

TEST_F(DataSetTest, ClosingOrReopeningDropsCachedChanges)
{
    struct Case
    {
        const char *name;
        std::function<void(DataSet &)> reopen;
    };
    const Case cases[] = {
        {"close", [](DataSet &ds) { ds.close(), ds.open(); }},
        {"refresh", [](DataSet &ds) { ds.refresh(); }},
        {"open while open", [](DataSet &ds) { ds.open(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DataSet ds(tr());
        setUpStores(ds);
        ds.setCachedUpdates(true);
        ds.open();
        ds.append();
        ds.field(QStringLiteral("GEN05_KEY")) = 1;
        ds.field(QStringLiteral("GEN05_NAME")) = QStringLiteral("Unapplied");
        ds.post();
        ASSERT_TRUE(ds.updatesPending());
        c.reopen(ds);
        EXPECT_FALSE(ds.updatesPending());
        ds.applyUpdates();
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM GEN05_STORE")).toInt(), 0);
    }
}

TEST_F(DataSetTest, KeyDrawnAtPostIsThereForTheBeforePostHooks)
{
    DataSet ds(tr());
    setUpStores(ds);
    ds.setGenerator(QStringLiteral("GEN05_KEY"), QStringLiteral("GEN05_KEY"), DataSet::GeneratorTiming::OnPost);
    QVariant seenKey;
    ds.addBeforePost([&] {
        seenKey = ds.field(QStringLiteral("GEN05_KEY")).value();
        ds.field(QStringLiteral("GEN05_KOD")) = QStringLiteral("S-%1").arg(seenKey.toLongLong());
    });
    ds.open();
    ds.append();
    ds.field(QStringLiteral("GEN05_NAME")) = QStringLiteral("Yard");
    ds.post();
    ASSERT_FALSE(seenKey.isNull());
    EXPECT_EQ(ds.field(QStringLiteral("GEN05_KEY")).value().toLongLong(), seenKey.toLongLong());
    EXPECT_EQ(scalar(QStringLiteral("SELECT GEN05_KOD FROM GEN05_STORE")),
              QVariant(QStringLiteral("S-%1").arg(seenKey.toLongLong())));
}

TEST_F(DataSetTest, BeforeInsertAndEditOrAppend)
{
    DataSet ds(tr());
    setUpStores(ds);
    ds.open();
    QStringList events;
    QObject::connect(&ds, &DataSet::beforeInsert,
                     [&] { events << QStringLiteral("beforeInsert:%1").arg(int(ds.state())); });
    QObject::connect(&ds, &DataSet::afterInsert, [&] { events << QStringLiteral("afterInsert"); });

    ds.editOrAppend();
    EXPECT_EQ(ds.state(), DataSet::State::Insert) << "an empty data set appends";
    EXPECT_EQ(events,
              (QStringList{QStringLiteral("beforeInsert:%1").arg(int(DataSet::State::Browse)),
                           QStringLiteral("afterInsert")}));
    ds.field(QStringLiteral("GEN05_KEY")) = 1;
    ds.post();

    events.clear();
    ds.editOrAppend();
    EXPECT_EQ(ds.state(), DataSet::State::Edit) << "a data set with a row edits it";
    EXPECT_TRUE(events.isEmpty());
    ds.field(QStringLiteral("GEN05_NAME")) = QStringLiteral("Changed");
    ds.editOrAppend();
    EXPECT_EQ(ds.state(), DataSet::State::Edit) << "a row being edited stays so";
    EXPECT_EQ(ds.field(QStringLiteral("GEN05_NAME")).asString(), QStringLiteral("Changed"));

    ds.insert(); // posts the edit first, then starts the row
    EXPECT_EQ(events,
              (QStringList{QStringLiteral("beforeInsert:%1").arg(int(DataSet::State::Browse)),
                           QStringLiteral("afterInsert")}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT GEN05_NAME FROM GEN05_STORE WHERE GEN05_KEY = 1")),
              QVariant(QStringLiteral("Changed")));
}

TEST_F(DataSetTest, RowsAffectedCountsWhatEachStatementTouched)
{
    DataSet ds(tr());
    setUpStores(ds);
    // Deleting by name touches every row of that name.
    ds.setDeleteSql(QStringLiteral("DELETE FROM GEN05_STORE WHERE GEN05_NAME = :OLD_GEN05_NAME"));
    ds.open();
    EXPECT_EQ(ds.rowsAffected(), 0);
    for (int key : {1, 2, 3}) {
        ds.append();
        ds.field(QStringLiteral("GEN05_KEY")) = key;
        ds.field(QStringLiteral("GEN05_NAME")) = key < 3 ? QStringLiteral("Twin") : QStringLiteral("Single");
        ds.post();
        EXPECT_EQ(ds.rowsAffected(), 1);
    }

    ds.first();
    exec(QStringLiteral("DELETE FROM GEN05_STORE WHERE GEN05_KEY = 1"));
    ds.edit();
    ds.field(QStringLiteral("GEN05_NAME")) = QStringLiteral("Gone");
    ds.post();
    EXPECT_EQ(ds.rowsAffected(), 0) << "the row was deleted behind the data set";

    ds.next();
    ds.remove();
    EXPECT_EQ(ds.rowsAffected(), 1) << "only key 2 is still named Twin";
    ds.refresh();
    ds.first();
    ASSERT_EQ(ds.field(QStringLiteral("GEN05_KEY")).asInt(), 3);
    exec(QStringLiteral("INSERT INTO GEN05_STORE (GEN05_KEY, GEN05_NAME) VALUES (4, 'Single')"));
    ds.remove();
    EXPECT_EQ(ds.rowsAffected(), 2);

    ds.setCachedUpdates(true);
    ds.refresh();
    for (int key : {5, 6}) {
        ds.append();
        ds.field(QStringLiteral("GEN05_KEY")) = key;
        ds.post();
    }
    ds.applyUpdates();
    EXPECT_EQ(ds.rowsAffected(), 2) << "applied changes count together";
}

TEST_F(DataSetTest, ItemModelCarriesTheCursorForItsViews)
{
    exec(QStringLiteral("INSERT INTO GEN05_STORE (GEN05_KEY, GEN05_NAME) VALUES (1, 'One')"));
    exec(QStringLiteral("INSERT INTO GEN05_STORE (GEN05_KEY, GEN05_NAME) VALUES (2, 'Two')"));
    DataSet ds(tr());
    setUpStores(ds);
    db::DataSetModel model(ds);
    QList<int> rows;
    QList<DataSet::State> states;
    QObject::connect(&model, &db::DataSetModel::currentRowChanged, [&rows](int row) { rows << row; });
    QObject::connect(&model, &db::DataSetModel::stateChanged, [&states](DataSet::State s) { states << s; });
    ds.open();
    EXPECT_EQ(model.currentRow(), 0);
    EXPECT_EQ(model.fieldIndex(QStringLiteral("gen05_name")), ds.fieldIndex(QStringLiteral("GEN05_NAME")));
    EXPECT_EQ(model.fieldType(model.fieldIndex(QStringLiteral("GEN05_KEY"))), db::ColumnType::Integer);

    model.editCurrent();
    ds.field(QStringLiteral("GEN05_NAME")) = QStringLiteral("Uno");
    model.setCurrentRow(1);
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT GEN05_NAME FROM GEN05_STORE WHERE GEN05_KEY = 1")),
              QVariant(QStringLiteral("Uno")))
        << "leaving an edited row posts it";
    EXPECT_EQ(rows, (QList<int>{0, 1}));
    EXPECT_EQ(states, (QList<DataSet::State>{DataSet::State::Browse, DataSet::State::Edit, DataSet::State::Browse}));
    EXPECT_EQ(model.value(1, model.fieldIndex(QStringLiteral("GEN05_NAME"))), QVariant(QStringLiteral("Two")));
}

} // namespace
