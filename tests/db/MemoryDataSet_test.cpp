/*
 * Exercises db::DataSet used as a memory set with no database behind it. Three fields are declared
 * before open, and rows exist only while the set is open. The fixture records each signal the set
 * emits into m_events as text, so a test can compare the exact order of state changes, row
 * notifications and after-events. Tests cover the Inactive, Browse, Edit and Insert states, value
 * conversion and refusals on typed fields, calls that need a database, and DataSetModel following
 * the rows.
 */
#include "db/DataSet.h"
#include "db/DataSetModel.h"
#include "db/Error.h"

#include <QDate>

#include <gtest/gtest.h>

using db::ColumnType;
using db::DataSet;

namespace {

class MemoryDataSetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Name is text of width 5, so longer values are cut: "second" is stored as "secon" in the
        // first test.
        m_ds.addField(QStringLiteral("Name"), ColumnType::Text, 5);
        m_ds.addField(QStringLiteral("Count"), ColumnType::Integer);
        m_ds.addField(QStringLiteral("Day"), ColumnType::Date);
        QObject::connect(&m_ds, &DataSet::afterOpen, [this] { m_events << QStringLiteral("afterOpen"); });
        QObject::connect(&m_ds, &DataSet::afterScroll, [this] { m_events << QStringLiteral("afterScroll"); });
        QObject::connect(&m_ds, &DataSet::afterInsert, [this] { m_events << QStringLiteral("afterInsert"); });
        QObject::connect(&m_ds, &DataSet::afterPost, [this] { m_events << QStringLiteral("afterPost"); });
        QObject::connect(&m_ds, &DataSet::afterCancel, [this] { m_events << QStringLiteral("afterCancel"); });
        QObject::connect(&m_ds, &DataSet::afterDelete, [this] { m_events << QStringLiteral("afterDelete"); });
        QObject::connect(&m_ds, &DataSet::dataChanged,
                         [this](const QString &f) { m_events << QStringLiteral("data:") + f; });
        QObject::connect(&m_ds, &DataSet::rowInserted,
                         [this](int r) { m_events << QStringLiteral("inserted:%1").arg(r); });
        QObject::connect(&m_ds, &DataSet::rowRemoved,
                         [this](int r) { m_events << QStringLiteral("removed:%1").arg(r); });
        QObject::connect(&m_ds, &DataSet::rowChanged,
                         [this](int r) { m_events << QStringLiteral("changed:%1").arg(r); });
        QObject::connect(&m_ds, &DataSet::stateChanged, [this](DataSet::State s) {
            // Indexed by the enum's integer value, so this table relies on State being ordered
            // Inactive, Browse, Edit, Insert.
            static const char *names[] = {"Inactive", "Browse", "Edit", "Insert"};
            m_events << QStringLiteral("state:") + QLatin1String(names[int(s)]);
        });
    }

    // Adds one full row by append, two assignments and post, leaving the set in Browse. It does
    // not clear m_events, so tests that compare events clear the list afterwards.
    void appendRow(const QString &name, int count)
    {
        m_ds.append();
        m_ds.field(QStringLiteral("Name")) = name;
        m_ds.field(QStringLiteral("Count")) = count;
        m_ds.post();
    }

    DataSet m_ds;
    QStringList m_events;
};

TEST_F(MemoryDataSetTest, StatesSignalsAndRowsThroughInsertEditPostCancelDelete)
{
    EXPECT_TRUE(m_ds.isMemory());
    EXPECT_EQ(m_ds.fieldNames(), (QStringList{"Name", "Count", "Day"}));
    // Lookup ignores case, since "count" finds Count.
    EXPECT_TRUE(m_ds.field(QStringLiteral("count")).isNull()) << "a closed set reads null";
    m_ds.open();
    // Opening reports the state change before afterOpen, then afterScroll for the position on the
    // empty set.
    EXPECT_EQ(m_events, (QStringList{"state:Browse", "afterOpen", "afterScroll"}));
    EXPECT_TRUE(m_ds.isEmpty());

    m_events.clear();
    m_ds.append();
    m_ds.field(QStringLiteral("Name")) = QStringLiteral("first");
    m_ds.post();
    // The new row is reported at index 0 before the state turns to Insert. Assigning Name emits
    // data:Name, and post returns to Browse and then reports row 0 changed.
    EXPECT_EQ(m_events,
              (QStringList{"inserted:0", "state:Insert", "afterInsert", "afterScroll", "data:Name", "state:Browse",
                           "changed:0", "afterPost"}));

    m_events.clear();
    m_ds.edit();
    m_ds.field(QStringLiteral("Count")) = 3;
    m_ds.cancel();
    // Cancel restores the value from before edit, here null.
    EXPECT_TRUE(m_ds.field(QStringLiteral("Count")).isNull()) << "cancel drops the edit";
    EXPECT_EQ(m_events, (QStringList{"state:Edit", "data:Count", "state:Browse", "changed:0", "afterCancel"}));

    m_events.clear();
    m_ds.append();
    m_ds.cancel();
    EXPECT_EQ(m_ds.recordCount(), 1) << "a cancelled new row is gone";
    // Cancelling an appended row removes row 1 again, returns to Browse and scrolls back to the
    // remaining row.
    EXPECT_EQ(m_events,
              (QStringList{"inserted:1", "state:Insert", "afterInsert", "afterScroll", "removed:1", "state:Browse",
                           "afterCancel", "afterScroll"}));

    appendRow(QStringLiteral("second"), 2);
    m_ds.first();
    // insert places the new row before the current row, here the first, so "zero" takes index 0
    // and the older rows shift down.
    m_ds.insert();
    m_ds.field(QStringLiteral("Name")) = QStringLiteral("zero");
    m_ds.post();
    QStringList names;
    for (int row = 0; row < m_ds.recordCount(); ++row)
        names << m_ds.valueAt(row, 0).toString();
    EXPECT_EQ(names, (QStringList{"zero", "first", "secon"})) << "insert before the current row, text cut to width";

    m_ds.moveTo(1);
    m_events.clear();
    // Removing row 1 ("first") leaves the cursor on the row that took its place, "secon" with
    // Count 2.
    m_ds.remove();
    EXPECT_EQ(m_events, (QStringList{"removed:1", "afterDelete", "afterScroll"}));
    EXPECT_EQ(m_ds.recordCount(), 2);
    EXPECT_EQ(m_ds.field(QStringLiteral("Name")).asString(), QStringLiteral("secon"));
    EXPECT_EQ(m_ds.field(QStringLiteral("Count")).asInt(), 2);

    // Closing drops all rows, so reopening starts empty.
    m_ds.close();
    EXPECT_EQ(m_ds.state(), DataSet::State::Inactive);
    m_ds.open();
    EXPECT_TRUE(m_ds.isEmpty()) << "rows live only while the set is open";
}

TEST_F(MemoryDataSetTest, TypedFieldsConvertAndRefuseLikeADatabaseSet)
{
    m_ds.open();
    // edit needs a current row, and an empty set has none.
    EXPECT_THROW(m_ds.edit(), db::Error) << "empty";
    m_ds.append();
    // Text with blanks around a number converts to the integer 42, while "many" and 2.5 are
    // refused rather than rounded or cut.
    m_ds.field(QStringLiteral("Count")) = QStringLiteral(" 42 ");
    m_ds.field(QStringLiteral("Day")) = QDate(2026, 3, 5);
    EXPECT_THROW(m_ds.field(QStringLiteral("Count")) = QStringLiteral("many"), db::Error);
    EXPECT_THROW(m_ds.field(QStringLiteral("Count")) = 2.5, db::Error);
    // The lookup itself throws for a name that is not a field.
    EXPECT_THROW(m_ds.field(QStringLiteral("Missing")), db::Error);
    m_ds.field(QStringLiteral("Name")) = QString("");
    m_ds.post();
    EXPECT_EQ(m_ds.field(QStringLiteral("Count")).value(), QVariant(42));
    EXPECT_EQ(m_ds.field(QStringLiteral("Day")).asDate(), QDate(2026, 3, 5));
    EXPECT_FALSE(m_ds.field(QStringLiteral("Name")).isNull()) << "empty text stays apart from null";
    // post left the set in Browse, so assignment without edit throws.
    EXPECT_THROW(m_ds.field(QStringLiteral("Name")) = QStringLiteral("x"), db::Error) << "browse state";
    EXPECT_TRUE(m_ds.locate(QStringLiteral("Count"), 42));
}

TEST_F(MemoryDataSetTest, DatabaseOnlyCallsAndLateFieldsAreRefused)
{
    // Both calls need a database behind the set and throw on a memory set.
    EXPECT_THROW(m_ds.transaction(), db::Error);
    EXPECT_THROW(m_ds.setGenerator(QStringLiteral("Count"), QStringLiteral("GEN"), DataSet::GeneratorTiming::OnPost),
                 db::Error);
    // "NAME" clashes with "Name" because field names compare without case.
    EXPECT_THROW(m_ds.addField(QStringLiteral("NAME"), ColumnType::Text), db::Error) << "duplicate name";
    m_ds.open();
    EXPECT_THROW(m_ds.addField(QStringLiteral("Late"), ColumnType::Text), db::Error) << "open";
}

TEST_F(MemoryDataSetTest, ItemModelFollowsTheRows)
{
    // The model is built before open and still sees the rows added later.
    db::DataSetModel model(m_ds);
    m_ds.open();
    appendRow(QStringLiteral("a"), 1);
    appendRow(QStringLiteral("b"), 2);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), QStringLiteral("b"));
    // The cursor is on row 1 after the appends, yet setData on row 0 succeeds and the following
    // post stores the text "7" as integer 7. So the model moves and starts the edit itself.
    EXPECT_TRUE(model.setData(model.index(0, 1), QStringLiteral("7")));
    m_ds.post();
    EXPECT_EQ(m_ds.valueAt(0, 1), QVariant(7));
    // remove acts on the current row, so the model drops to one row.
    m_ds.remove();
    EXPECT_EQ(model.rowCount(), 1);
}

} // namespace
