/*
 * Checks that a grid model sends its filters and sort orders to the server when its data set has
 * not read every row, and that the rows and order it then shows equal what the model produces
 * itself over a fully read data set. SetUp fills the table with generated records, grid() builds a
 * fresh data set and model, and shown() reads any remaining rows before listing keys. Further
 * tests cover how a filter change keeps or moves the current row, and how grouping reads all rows
 * through a reader that can cancel.
 */
#include "TestDatabase.h"

#include "core/filter/FilterCriteria.h"
#include "db/DataSet.h"
#include "db/Statement.h"
#include "widgets/grid/GridColumn.h"
#include "widgets/grid/GridModel.h"

#include <gtest/gtest.h>

#include <QDate>

using core::filter::FilterCriteria;
using core::filter::FilterLink;
using core::filter::FilterNode;
using core::filter::FilterOperator;

namespace {

// grid(false) relies on this count leaving the data set partly read after open, which the first
// test asserts.
constexpr int kRows = 600;
// Column order of every test grid: column() maps a field to its index here, and shown() reads the
// key from column 0.
const char *const kFields[] = {"MAL02_KEY",        "MAL02_NOT",     "MAL02_TEXT1", "MAL02_BRUT_WEIGHT",
                               "MAL02_NET_WEIGHT", "MAL02_CR_DATE", "MAL02_IO"};

// Wraps the nodes in one group under the given link, And by default.
FilterCriteria criteria(std::vector<FilterNode> nodes, FilterLink link = FilterLink::And)
{
    return FilterCriteria(FilterNode::group(link, std::move(nodes)));
}

FilterNode when(const char *field, FilterOperator op, const QVariantList &values = {})
{
    return FilterNode::condition(QString::fromLatin1(field), op, values);
}

// A grid over more weighing records than a data set reads at once: mixed case text,
// blanks, numbers and dates.
class ServerSideFilterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_db = support::TestDatabase::embedded();
        db::Statement::executeImmediate(
            m_db->transaction(),
            QStringLiteral(
                "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                "INSERT INTO MAL02_IO_RECORDS (MAL02_KEY, MAL02_NOT, MAL02_TEXT1, MAL02_BRUT_WEIGHT, MAL02_TARA, "
                "MAL02_CR_DATE, MAL02_IO) VALUES (:I + 1, "
                "CASE WHEN MOD(:I, 7) = 0 THEN NULL WHEN MOD(:I, 2) = 0 THEN 'lot ' || MOD(:I, 50) "
                "ELSE 'LOT ' || MOD(:I, 50) END, "
                "CASE MOD(:I, 4) WHEN 0 THEN 'Wheat' WHEN 1 THEN 'wheat_2' WHEN 2 THEN 'WHEATA' ELSE '%Barley' END, "
                "CASE WHEN MOD(:I, 11) = 0 THEN NULL ELSE 30000 + MOD(:I * 37, 1000) END, "
                "14000 + MOD(:I, 5) * 0.5, DATEADD(-MOD(:I, 40) DAY TO CURRENT_DATE), MOD(:I, 2)); "
                "I = I + 1; END END")
                .arg(kRows));
        m_db->transaction().commitRetaining();
    }

    // A grid model over a data set of the records, ordered by key; read whole when asked.
    struct Grid
    {
        db::DataSet dataSet;
        widgets::GridModel model;
        explicit Grid(db::Transaction &tr) : dataSet(tr) {}
    };
    std::unique_ptr<Grid> grid(bool readWhole)
    {
        // The model gets the data set only after any fetchAll, so a whole grid is complete before
        // the model first sees it.
        auto g = std::make_unique<Grid>(m_db->transaction());
        g->dataSet.setSelectSql(QStringLiteral("SELECT * FROM MAL02_IO_RECORDS ORDER BY MAL02_KEY"));
        g->dataSet.open();
        if (readWhole)
            g->dataSet.fetchAll();
        g->model.setDataSet(&g->dataSet);
        QList<widgets::GridColumn *> columns;
        for (const char *field : kFields)
            columns << new widgets::GridColumn(QString::fromLatin1(field), &g->model);
        g->model.setColumns(columns);
        return g;
    }
    static int column(const char *field)
    {
        for (int i = 0; i < int(std::size(kFields)); ++i)
            if (qstrcmp(kFields[i], field) == 0)
                return i;
        // Returns -1 for a field not in kFields.
        return -1;
    }
    // The keys shown, in order, once every row is read.
    static QList<int> shown(Grid &g)
    {
        // Fetching until canFetchMore is false reads the rest of a partly read data set, so both
        // grids are compared over all their rows.
        while (g.model.canFetchMore({}))
            g.model.fetchMore({});
        QList<int> keys;
        // Keys come from model column 0, MAL02_KEY, in the order the model shows its source rows.
        for (int row : g.model.sourceRowsInOrder())
            keys << g.model.value(row, 0).toInt();
        return keys;
    }

    std::unique_ptr<support::TestDatabase> m_db;
};

TEST_F(ServerSideFilterTest, ServerGivesTheRowsAndOrderTheGridWouldGiveItself)
{
    const QDate today = QDate::currentDate();
    const struct
    {
        const char *name;
        FilterCriteria filter;
        QList<QPair<int, Qt::SortOrder>> sort;
        bool onServer;
    } cases[] = {
        {"text equal without case", criteria({when("MAL02_NOT", FilterOperator::Equal, {"Lot 3"})}), {}, true},
        {"text contains", criteria({when("MAL02_NOT", FilterOperator::Contains, {"t 1"})}), {}, true},
        {"like with one-letter wildcard", criteria({when("MAL02_TEXT1", FilterOperator::Like, {"wheat_%"})}), {}, true},
        {"begins with a percent sign", criteria({when("MAL02_TEXT1", FilterOperator::BeginsWith, {"%b"})}), {}, true},
        {"text below, folded", criteria({when("MAL02_TEXT1", FilterOperator::Less, {"wheatA"})}), {}, true},
        {"number above", criteria({when("MAL02_BRUT_WEIGHT", FilterOperator::Greater, {30500})}), {}, true},
        {"computed column between",
         criteria({when("MAL02_NET_WEIGHT", FilterOperator::Between, {16000, QStringLiteral("16500")})}),
         {},
         true},
        {"blank", criteria({when("MAL02_NOT", FilterOperator::Blank)}), {}, true},
        {"negated group over blanks",
         criteria({FilterNode::group(FilterLink::NotAnd,
                                     {when("MAL02_NOT", FilterOperator::Contains, {"lot 1"}),
                                      when("MAL02_BRUT_WEIGHT", FilterOperator::Greater, {30200})})}),
         {},
         true},
        {"either of two",
         criteria({when("MAL02_IO", FilterOperator::In, {1}), when("MAL02_TEXT1", FilterOperator::Equal, {"WHEAT"})},
                  FilterLink::Or),
         {},
         true},
        {"not in", criteria({when("MAL02_IO", FilterOperator::NotIn, {0, 7})}), {}, true},
        {"date written as text",
         criteria({when("MAL02_CR_DATE", FilterOperator::GreaterEqual, {today.addDays(-10).toString(Qt::ISODate)})}),
         {},
         true},
        {"last week", criteria({when("MAL02_CR_DATE", FilterOperator::LastWeek)}), {}, true},
        {"sorted by text, ties in the select's order", {}, {{column("MAL02_TEXT1"), Qt::AscendingOrder}}, true},
        {"sorted down with blanks last",
         criteria({when("MAL02_IO", FilterOperator::Equal, {0})}),
         {{column("MAL02_BRUT_WEIGHT"), Qt::DescendingOrder}},
         true},
        {"sorted by two columns",
         {},
         {{column("MAL02_IO"), Qt::AscendingOrder}, {column("MAL02_NOT"), Qt::DescendingOrder}},
         true},
        {"a pattern over numbers stays here",
         criteria({when("MAL02_BRUT_WEIGHT", FilterOperator::Contains, {"05"})}),
         {},
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds two fresh grids, so one case's filter or sort cannot carry into the
        // next.
        auto whole = grid(true);
        whole->model.setFilter(c.filter);
        whole->model.setSortOrder(c.sort);
        // A fully read data set is filtered by the model alone, never by the server.
        EXPECT_FALSE(whole->dataSet.hasServerFilter()) << "rows read whole are filtered in the grid";

        auto large = grid(false);
        ASSERT_FALSE(large->dataSet.allFetched());
        large->model.setFilter(c.filter);
        large->model.setSortOrder(c.sort);
        EXPECT_EQ(large->dataSet.hasServerFilter(), c.onServer);
        const QList<int> expected = shown(*whole);
        // An empty expected list would let both sides agree trivially, so every case must match
        // some rows.
        EXPECT_FALSE(expected.isEmpty());
        EXPECT_EQ(shown(*large), expected);
    }
}

TEST_F(ServerSideFilterTest, ClearingTheFilterShowsEveryRowAgainAndKeepsTheCurrentRow)
{
    auto large = grid(false);
    // The current row is placed inside the first filter's range and outside the second's.
    large->dataSet.moveTo(20);
    const int currentKey = large->dataSet.value(QStringLiteral("MAL02_KEY")).toInt();
    large->model.setFilter(criteria({when("MAL02_KEY", FilterOperator::LessEqual, {60})}));
    ASSERT_TRUE(large->dataSet.hasServerFilter());
    EXPECT_EQ(large->dataSet.value(QStringLiteral("MAL02_KEY")).toInt(), currentKey)
        << "the current row is still shown, so it stays current";
    // Keys 1 to 60 pass LessEqual 60, giving 60 rows.
    EXPECT_EQ(large->model.rowCount(), 60);

    large->model.setFilter(criteria({when("MAL02_KEY", FilterOperator::Greater, {500})}));
    // The current key is not above 500, so the data set moves to the first row shown, key 501.
    EXPECT_EQ(large->dataSet.value(QStringLiteral("MAL02_KEY")).toInt(), 501) << "a hidden row gives way to the first";

    large->model.setFilter({});
    EXPECT_FALSE(large->dataSet.hasServerFilter());
    // Removing the filter leaves the data set partly read; shown() then fetches the rest and must
    // find all 600 rows.
    EXPECT_FALSE(large->dataSet.allFetched()) << "still read only as far as shown";
    EXPECT_EQ(shown(*large).size(), kRows);
}

TEST_F(ServerSideFilterTest, GroupingReadsEveryRowThroughTheReaderAndACancelDropsIt)
{
    auto large = grid(false);
    int reads = 0;
    bool dropped = false;
    QObject::connect(&large->model, &widgets::GridModel::groupingDropped, [&dropped] { dropped = true; });
    // A reader returning false acts as a cancelled read. It runs once, the model emits
    // groupingDropped and clears its grouping, and the data set stays partly read with no group
    // rows.
    large->model.setReader([&reads](db::DataSet &) {
        ++reads;
        return false;
    });
    large->model.setGrouping({column("MAL02_IO")});
    EXPECT_EQ(reads, 1);
    EXPECT_TRUE(dropped);
    EXPECT_TRUE(large->model.grouping().isEmpty());
    EXPECT_FALSE(large->dataSet.allFetched());
    EXPECT_FALSE(large->model.isGroupRow(large->model.index(0, 0)));

    const FilterCriteria filter = criteria({when("MAL02_NOT", FilterOperator::Contains, {"lot 2"})});
    large->model.setFilter(filter);
    // This reader reads everything, passing fetchAll a callback that always returns true, so
    // grouping goes ahead. Because the filter was set first, only matching rows come from the
    // server.
    large->model.setReader([&reads](db::DataSet &dataSet) {
        ++reads;
        return dataSet.fetchAll([](int) { return true; });
    });
    large->model.setGrouping({column("MAL02_IO")});
    EXPECT_EQ(reads, 2);
    EXPECT_TRUE(large->dataSet.hasServerFilter()) << "only the filtered rows are read";

    // A whole grid, filtered and grouped by the model itself, gives the groups to compare: the
    // same count, each group's value and the number of data rows under each group.
    auto whole = grid(true);
    whole->model.setFilter(filter);
    whole->model.setGrouping({column("MAL02_IO")});
    ASSERT_EQ(large->model.rowCount(), whole->model.rowCount());
    for (int g = 0; g < whole->model.rowCount(); ++g) {
        const QModelIndex group = large->model.index(g, 0);
        EXPECT_TRUE(large->model.isGroupRow(group));
        EXPECT_EQ(large->model.data(group, Qt::EditRole), whole->model.data(whole->model.index(g, 0), Qt::EditRole));
        EXPECT_EQ(large->model.dataRowCount(group), whole->model.dataRowCount(whole->model.index(g, 0)));
    }
}

} // namespace
