/*
 * Tests DataSetPreset::apply, which attaches a master-table description to a db::DataSet and then
 * acts on that query's append, post and remove. The checks cover when the key is drawn (on append,
 * or on post with keyOnPost), the user key and update date written on every save, the
 * commitAfterDelete option, and the key that lastPostedInsert reports. Each test opens the fixture
 * database without a window, builds a query on the context transaction, applies a preset and calls
 * the dataset methods directly. Results are read both from the query and through
 * otherStationReads. otherStationReads uses a second connection, so only committed work shows
 * there.
 */
#include "KitFixture.h"

#include "widgets/kit/DataSetPreset.h"

#include <QDate>

using namespace kittest;
using widgets::kit::DataSetPreset;
using widgets::kit::MasterTable;

namespace {

// Fixture whose helper builds the same company preset the tests share, so each test differs only
// in what it does with the query.
class DataSetPresetTest : public KitFixture
{
protected:
    // A company query preset as the companies window has it, without a window.
    DataSetPreset *company(db::DataSet &query, bool commitAfterDelete)
    {
        // The brace list fills a MasterTable in order: table, key field, selected fields, a select
        // joined to the user table, the update-date field, a flag set to true, and
        // commitAfterDelete, which the caller chooses.
        return DataSetPreset::apply(
            query,
            {QStringLiteral("CAR01_FIRMALAR"),
             QStringLiteral("CAR01_KEY"),
             {QStringLiteral("CAR01_KEY"), QStringLiteral("SYS01_KEY"), QStringLiteral("CAR01_NAME"),
              QStringLiteral("CAR01_CR_DATE"), QStringLiteral("CAR01_UP_DATE")},
             MasterTable::userJoinedSelect(QStringLiteral("CAR01_FIRMALAR"), QStringLiteral("CAR01_NAME")),
             QStringLiteral("CAR01_UP_DATE"),
             true,
             commitAfterDelete},
            context);
    }
};

TEST_F(DataSetPresetTest, StampsUserAndUpdateDateAndKeepsTheCreationDate)
{
    // Connects through the server and does not show the truck window, since only the query is
    // exercised.
    ASSERT_NO_FATAL_FAILURE(open(true, false));
    db::DataSet query(context.IBTransaction);
    DataSetPreset *preset = company(query, false);
    // The hook's effect is already visible right after append, and the database later holds
    // 2020-01-02. So the preset does not overwrite the creation date, while it sets the update
    // date itself.
    preset->setNewRowDefaults([&query] { query.field("CAR01_CR_DATE") = QDate(2020, 1, 2); });
    query.open();
    query.append();
    // No keyOnPost here, so append has already drawn a positive key before anything is typed.
    const int key = query.value(QStringLiteral("CAR01_KEY")).toInt();
    EXPECT_GT(key, 0);
    EXPECT_EQ(query.value(QStringLiteral("CAR01_CR_DATE")).toDate(), QDate(2020, 1, 2));
    query.setValue(QStringLiteral("CAR01_NAME"), QStringLiteral("Delta"));
    query.post();
    // After an insert is posted, lastPostedInsert holds that row's key.
    EXPECT_EQ(preset->lastPostedInsert().toInt(), key);
    EXPECT_EQ(query.value(QStringLiteral("CAR01_UP_DATE")).toDate(), QDate::currentDate());
    // SYS01_ADI comes from the user join in the select, and shows the MASTER user the fixture
    // logged in.
    EXPECT_EQ(query.value(QStringLiteral("SYS01_ADI")).toString(), QStringLiteral("MASTER"));
    // Read through another connection, so this also proves the post was committed, not just
    // written in the open transaction.
    EXPECT_EQ(otherStationReads(QStringLiteral("SELECT SYS01_KEY FROM CAR01_FIRMALAR WHERE CAR01_KEY = %1").arg(key)),
              context.userKey());
    // The concatenation turns both dates into ISO text, e.g. "2020-01-02 " followed by today's
    // date.
    EXPECT_EQ(
        otherStationReads(
            QStringLiteral("SELECT CAR01_CR_DATE || ' ' || CAR01_UP_DATE FROM CAR01_FIRMALAR WHERE CAR01_KEY = %1")
                .arg(key))
            .toString(),
        QStringLiteral("2020-01-02 ") + QDate::currentDate().toString(Qt::ISODate));

    // A save by somebody who then failed a login carries no user.
    ASSERT_FALSE(context.logIn(QStringLiteral("wrong")));
    // After the failed login the context has no user, so this save writes a null SYS01_KEY over
    // MASTER's key.
    query.edit();
    query.setValue(QStringLiteral("CAR01_NAME"), QStringLiteral("Delta 2"));
    query.post();
    EXPECT_TRUE(otherStationReads(QStringLiteral("SELECT SYS01_KEY FROM CAR01_FIRMALAR WHERE CAR01_KEY = %1").arg(key))
                    .isNull());
    // An edit post leaves lastPostedInsert on the key of the earlier insert.
    EXPECT_EQ(preset->lastPostedInsert().toInt(), key);
}

TEST_F(DataSetPresetTest, DeleteIsCommittedAtOnceOnlyWhereAsked)
{
    ASSERT_NO_FATAL_FAILURE(open(true, false));
    exec("INSERT INTO CAR01_FIRMALAR (CAR01_KEY, CAR01_NAME) VALUES (1, 'One')");
    exec("INSERT INTO CAR01_FIRMALAR (CAR01_KEY, CAR01_NAME) VALUES (2, 'Two')");
    // Committed first, so the other station sees both rows before any delete.
    database->transaction().commit();
    // The false pass removes row 1 and expects others still to see it (count 1). The true pass
    // removes row 2 and expects count 0.
    for (const bool commitAfterDelete : {false, true}) {
        db::DataSet query(context.IBTransaction);
        company(query, commitAfterDelete);
        query.open();
        const int key = commitAfterDelete ? 2 : 1;
        ASSERT_TRUE(query.locate(QStringLiteral("CAR01_KEY"), key));
        query.remove();
        // The streamed flag names the pass that failed.
        EXPECT_EQ(otherStationReads(QStringLiteral("SELECT COUNT(*) FROM CAR01_FIRMALAR WHERE CAR01_KEY = %1").arg(key))
                      .toInt(),
                  commitAfterDelete ? 0 : 1)
            << commitAfterDelete;
    }
}

TEST_F(DataSetPresetTest, AKeyDrawnOnPostStaysEmptyUntilTheRowIsFirstSaved)
{
    ASSERT_NO_FATAL_FAILURE(open(false, false));
    db::DataSet query(context.IBTransaction);
    MasterTable table{QStringLiteral("CAR01_FIRMALAR"),
                      QStringLiteral("CAR01_KEY"),
                      {QStringLiteral("CAR01_KEY"), QStringLiteral("SYS01_KEY"), QStringLiteral("CAR01_NAME")},
                      MasterTable::userJoinedSelect(QStringLiteral("CAR01_FIRMALAR"))};
    // keyOnPost moves the key draw from append to the first post.
    table.keyOnPost = true;
    DataSetPreset *preset = DataSetPreset::apply(query, table, context);
    QVariant keyWhenStamped;
    // This hook is added after apply, and the test expects the key to be set when it runs. So the
    // draw happens before hooks registered later.
    query.addBeforePost([&] { keyWhenStamped = query.value(QStringLiteral("CAR01_KEY")); });
    // GEN_ID with step 0 reads the generator's current value without advancing it.
    const auto generator = [this] {
        return otherStationReads(QStringLiteral("SELECT GEN_ID(CAR01_KEY, 0) FROM RDB$DATABASE")).toInt();
    };
    query.open();
    query.append();
    EXPECT_TRUE(query.value(QStringLiteral("CAR01_KEY")).isNull());
    // The generator is still 0 in the fresh embedded database, so append drew nothing.
    EXPECT_EQ(generator(), 0);
    query.setValue(QStringLiteral("CAR01_NAME"), QStringLiteral("Delta"));
    query.post();
    const int key = query.value(QStringLiteral("CAR01_KEY")).toInt();
    // The first draw from a generator at 0 gives 1.
    EXPECT_EQ(key, 1);
    EXPECT_EQ(keyWhenStamped.toInt(), key);
    EXPECT_EQ(preset->lastPostedInsert().toInt(), key);
    EXPECT_EQ(otherStationReads(QStringLiteral("SELECT CAR01_NAME FROM CAR01_FIRMALAR WHERE CAR01_KEY = 1")).toString(),
              QStringLiteral("Delta"));

    // Saving the row again keeps its key and draws none.
    query.edit();
    query.setValue(QStringLiteral("CAR01_NAME"), QStringLiteral("Delta 2"));
    query.post();
    EXPECT_EQ(query.value(QStringLiteral("CAR01_KEY")).toInt(), key);
    // The generator still equals the key, so the second post drew no new value.
    EXPECT_EQ(generator(), key);
}

} // namespace
