/*
 * Checks that the grid navigator and the table view agree on the current row when the grid is
 * sorted, filtered or grouped. Each entry from arrangements() puts the view into one state and
 * lists the keys in the order the rows then appear. The tests press navigator buttons or click
 * rows, then compare the data set's current key (currentKey) with the key of the row the view
 * marks (markedKey). Everything runs on the shown grid and the query `f` that TableGridFixture
 * builds, so each loop pass first clears what the previous pass left behind.
 */
#include "TableGridFixture.h"

#include "widgets/grid/GridNavigator.h"

#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

using namespace widgets;
using widgetstest::whenModalShows;

namespace {

// The navigator and the view over a sorted, filtered or grouped grid: every step lands on
// the next row the user sees, and the data set's row is the one marked on screen.
class GridCursorTest : public widgetstest::TableGridFixture
{
protected:
    // One named setup for the view, paired with the CAR01_KEY values in the order the rows are
    // shown after it is applied.
    struct Arrangement
    {
        const char *name;
        std::function<void(GridCursorTest &)> apply;
        // The length must equal the number of rows from sourceRowsInOrder(); the test asserts this
        // before it indexes into the list.
        std::vector<int> shownKeys;
    };
    // Worked case for the grouped entry: the N group holds only key 3 and comes first. Group Y
    // then lists 5, 4, 2, 1, which is O'Brien, Gamma, Beta and Alfa Trans in descending name
    // order.
    static std::vector<Arrangement> arrangements()
    {
        // Keys 1..5: Alfa Trans, Beta Stroy, Alfa Metal (inactive), Gamma, O'Brien Ltd.
        return {
            {"sorted by name",
             [](GridCursorTest &t) { t.view->sortBy(t.column("CAR01_NAME"), Qt::AscendingOrder); },
             {3, 1, 2, 4, 5}},
            {"filtered to the active",
             [](GridCursorTest &t) { t.view->setFilterRowText(t.column("CAR01_AKTIV"), QStringLiteral("Y")); },
             {1, 2, 4, 5}},
            {"grouped by activity, names descending",
             [](GridCursorTest &t) {
                 // The sort is set before the grouping, and the expected keys assume the rows
                 // inside each group keep that descending order.
                 t.view->sortBy(t.column("CAR01_NAME"), Qt::DescendingOrder);
                 t.view->setGroupedBy({QStringLiteral("CAR01_AKTIV")});
             },
             {3, 5, 4, 2, 1}},
        };
    }

    // Reads the data set's own current record, independent of what the view shows.
    int currentKey() { return f.query().field(QStringLiteral("CAR01_KEY")).asInt(); }
    // The key in the row the view marks as current.
    int markedKey()
    {
        // A negative source row means the view's current index maps to no data set row. The -1
        // then fails any comparison with currentKey instead of reading a value.
        const int row = model()->sourceRow(view->currentIndex());
        return row < 0 ? -1 : model()->value(row, logical("CAR01_KEY")).toInt();
    }
    // Goes through the navigator, the same path a button click takes.
    void press(GridNavigator::Button button) { grid->navigator()->press(button); }
};

TEST_F(GridCursorTest, NavigatorStepsThroughTheRowsInTheOrderShown)
{
    using B = GridNavigator::Button;
    for (const Arrangement &a : arrangements()) {
        SCOPED_TRACE(a.name);
        // Clears filter, grouping and sort and returns to record 0, so every arrangement starts
        // from the plain grid no matter what the previous pass did.
        view->clearFilter();
        view->setGroupedBy({});
        view->clearSorting();
        f.query().moveTo(0);
        a.apply(*this);
        // A mismatch ends the whole test, because the indexing into shownKeys below assumes both
        // lists have the same length.
        ASSERT_EQ(model()->sourceRowsInOrder().size(), a.shownKeys.size());

        press(B::First);
        EXPECT_EQ(currentKey(), a.shownKeys.front());
        // Starts at 1 because First has already landed on shownKeys[0]; each Next must also move
        // the view's mark.
        for (size_t i = 1; i < a.shownKeys.size(); ++i) {
            press(B::Next);
            EXPECT_EQ(currentKey(), a.shownKeys[i]) << "step " << i;
            EXPECT_EQ(markedKey(), currentKey());
        }
        // Next on the last shown row must not wrap around or leave the visible rows.
        press(B::Next);
        EXPECT_EQ(currentKey(), a.shownKeys.back()) << "Next stays on the last row shown";
        // Pressing First before Last tests Last as a jump, not just the position the loop left
        // behind.
        press(B::First);
        press(B::Last);
        EXPECT_EQ(currentKey(), a.shownKeys.back());
        press(B::Prior);
        // For the filtered entry {1, 2, 4, 5}, Prior from key 5 must land on 4 and skip the hidden
        // key 3.
        EXPECT_EQ(currentKey(), a.shownKeys[a.shownKeys.size() - 2]);
        EXPECT_EQ(markedKey(), currentKey());
        press(B::First);
        // Prior on the first shown row must stay on that row.
        press(B::Prior);
        EXPECT_EQ(currentKey(), a.shownKeys.front()) << "Prior stays on the first row shown";
    }
}

TEST_F(GridCursorTest, EditAndDeleteActOnTheRowShownAsCurrent)
{
    using B = GridNavigator::Button;
    // Turns off the delete question so Delete acts without a message box.
    grid->navigator()->setConfirmDelete(false);
    for (const Arrangement &a : arrangements()) {
        SCOPED_TRACE(a.name);
        // Rolls back the previous pass's edit and delete and reopens the query, so each pass
        // starts with all five rows; the count of 4 checked later depends on this.
        f.tr().rollbackRetaining();
        f.query().open();
        view->clearFilter();
        view->setGroupedBy({});
        view->clearSorting();
        a.apply(*this);

        press(B::First);
        press(B::Next);
        // The second row shown, not source row 1. When sorted by name it is key 1, Alfa Trans.
        const int second = a.shownKeys[1];
        press(B::Edit);
        ASSERT_EQ(f.query().state(), db::DataSet::State::Edit);
        EXPECT_EQ(currentKey(), second);
        f.query().field(QStringLiteral("CAR01_KOD")) = QStringLiteral("EDITED");
        press(B::Post);
        // Reads the table back through SQL, which shows that Post wrote to the row with the shown
        // key.
        EXPECT_EQ(f.scalar(QStringLiteral("SELECT CAR01_KEY FROM CAR01_FIRMALAR WHERE CAR01_KOD = 'EDITED'")).toInt(),
                  second);

        press(B::Last);
        // Deletes the last shown row, for example key 5 when sorted and key 1 when grouped.
        press(B::Delete);
        EXPECT_EQ(
            f.scalar(QStringLiteral("SELECT COUNT(*) FROM CAR01_FIRMALAR WHERE CAR01_KEY = %1").arg(a.shownKeys.back()))
                .toInt(),
            0);
        EXPECT_EQ(f.scalar(QStringLiteral("SELECT COUNT(*) FROM CAR01_FIRMALAR")).toInt(), 4);
        // After the delete, the data set and the view must land on the same remaining row.
        EXPECT_EQ(markedKey(), currentKey()) << "the row current after the delete is one shown";
    }
}

TEST_F(GridCursorTest, AFilterThatHidesTheCurrentRowMovesToARowShown)
{
    // moveTo takes a source row index, and index 2 is key 3.
    f.query().moveTo(2); // Alfa Metal, the inactive one
    view->setFilterRowText(column("CAR01_AKTIV"), QStringLiteral("Y"));
    // Filtering to "Y" hides key 3, so the cursor moves to the first shown row, key 1.
    EXPECT_EQ(currentKey(), 1);
    EXPECT_EQ(markedKey(), 1);
    // Edit then Cancel must act on key 1, the row shown, and return to browse.
    grid->navigator()->press(GridNavigator::Button::Edit);
    EXPECT_EQ(currentKey(), 1) << "Edit takes the row the user sees";
    grid->navigator()->press(GridNavigator::Button::Cancel);

    // Nothing shown: nothing to edit or delete.
    view->setFilterRowText(column("CAR01_NAME"), QStringLiteral("Nobody"));
    // The name filter matches no row, so there is no current index.
    EXPECT_FALSE(model()->currentIndex().isValid());
    EXPECT_FALSE(grid->navigator()->button(GridNavigator::Button::Edit)->isEnabled());
    EXPECT_FALSE(grid->navigator()->button(GridNavigator::Button::Delete)->isEnabled());
    // The Edit button is disabled, but pressing it through the navigator must still leave the data
    // set in browse.
    grid->navigator()->press(GridNavigator::Button::Edit);
    EXPECT_EQ(f.query().state(), db::DataSet::State::Browse);
}

TEST_F(GridCursorTest, ClickedRowAndDataSetRowStayInStepBothWays)
{
    // Under this descending sort the shown row at index 2 is Beta Stroy, key 2.
    view->sortBy(column("CAR01_NAME"), Qt::DescendingOrder);
    // Shown: O'Brien Ltd, Gamma, Beta Stroy, Alfa Trans, Alfa Metal.
    const QModelIndex third = model()->index(2, logical("CAR01_NAME"));
    // A click on the shown row must move the data set to key 2.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(third).center());
    EXPECT_EQ(currentKey(), 2);
    // Moving the data set the other way must move the view's mark; Gamma, key 4, is shown at
    // position 1.
    f.query().locate(QStringLiteral("CAR01_KEY"), 4);
    EXPECT_EQ(markedKey(), 4);
    EXPECT_EQ(model()->currentPosition(), 1);
}

TEST_F(GridCursorTest, SelectedRowsAreDeletedUnderASort)
{
    // Without multi-select a Ctrl click picks only one row; the selection test in DataGrid_test
    // shows this.
    view->setMultiSelect(true);
    view->sortBy(column("CAR01_NAME"), Qt::AscendingOrder);
    // Shown: Alfa Metal (3), Alfa Trans (1), Beta Stroy (2), Gamma (4), O'Brien Ltd (5).
    auto clickShown = [&](int shownRow, Qt::KeyboardModifiers modifiers) {
        const QModelIndex index = model()->index(shownRow, logical("CAR01_NAME"));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, view->visualRect(index).center());
    };
    // Shown rows 0, 1 and 3 are keys 3, 1 and 4, which are not source rows 0, 1 and 3.
    clickShown(0, {});
    clickShown(1, Qt::ControlModifier);
    clickShown(3, Qt::ControlModifier);
    // The box the Delete click opens is modal, so the handler that answers Yes has to be
    // registered before the click.
    whenModalShows([](QWidget *w) {
        if (auto *box = qobject_cast<QMessageBox *>(w))
            box->button(QMessageBox::Yes)->click();
    });
    QTest::mouseClick(grid->navigator()->button(GridNavigator::Button::Delete), Qt::LeftButton);
    // LIST over an ordered subquery gives the remaining keys as one ascending, comma-separated
    // string.
    EXPECT_EQ(f.scalar("SELECT LIST(CAR01_KEY, ',') FROM (SELECT CAR01_KEY FROM CAR01_FIRMALAR ORDER BY 1)").toString(),
              QStringLiteral("2,5"));
    EXPECT_EQ(shownColumn("CAR01_NAME"), (QStringList{"Beta Stroy", "O'Brien Ltd"}));
    EXPECT_EQ(markedKey(), currentKey());
}

} // namespace
