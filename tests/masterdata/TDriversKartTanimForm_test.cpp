/*
 * Drives the drivers window through its grid the way an operator would, using the fixture's
 * helpers to click cells, type, press navigator buttons and read rows back from the database.
 * SetUp opens the database and shows a fresh window before each test, and drivers() exposes the
 * window's dataset so a test can check its state and field values next to what the grid shows. The
 * first test checks the layout and then inserts through the new-item row. The second edits a row,
 * saves it, and then deletes it without expecting any question.
 */
#include "MasterDataFixture.h"

#include "masterdata/TDriversKartTanimForm.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridBandedTableView.h"
#include "widgets/grid/GridHeader.h"
#include "widgets/grid/GridModel.h"

#include <QLineEdit>

namespace masterdata::test {

namespace {

using widgets::GridNavigator;

class DriverWindowTest : public MasterDataFixture
{
protected:
    void SetUp() override
    {
        // If open() hits a fatal assertion, SetUp returns here before showing a window, and the
        // test body is skipped.
        ASSERT_NO_FATAL_FAILURE(open());
        window = showWindow<TDriversKartTanimForm>();
    }
    db::DataSet &drivers() { return window->DriversKartIBQuery; }

    // Owned by the fixture, so each test gets its own window and it is destroyed when the test
    // ends.
    std::unique_ptr<TDriversKartTanimForm> window;
};

TEST_F(DriverWindowTest, EnteringTheNewItemRowStartsAnActiveDriverOfTheUser)
{
    widgets::GridBandedTableView *view = window->DriversKartGrid->bandedTableView();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Drivers 1.1"));
    EXPECT_EQ(view->bands(), QStringList{QStringLiteral("Drivers")});
    QStringList fields;
    for (widgets::GridColumn *column : view->columns())
        fields << column->fieldName();
    EXPECT_EQ(fields,
              (QStringList{"GEN04_NAME", "GEN04_LAST_NAME", "GEN04_EGN", "GEN04_GSM", "GEN04_AKTIV", "SYS01_ADI",
                           "SYS01_SOYADI"}));
    EXPECT_TRUE(view->gridHeader()->filterRowVisible());
    EXPECT_TRUE(window->DriversKartGrid->navigator()->isButtonVisible(GridNavigator::Button::Filter));

    // Clicking the header's new-row editor puts the dataset into Insert; the defaults checked next
    // are already filled before anything is typed.
    QTest::mouseClick(view->gridHeader()->newRowEditor(), Qt::LeftButton);
    ASSERT_EQ(drivers().state(), db::DataSet::State::Insert);
    EXPECT_EQ(drivers().value(QStringLiteral("GEN04_KEY")).toInt(), 101);
    EXPECT_EQ(drivers().value(QStringLiteral("GEN04_AKTIV")).toString(), QStringLiteral("Y"));
    EXPECT_EQ(drivers().value(QStringLiteral("SYS01_KEY")), context.userKey());
    // The stored row expected below shows that this text lands in GEN04_NAME, the cell that is
    // current after entering the new row.
    ASSERT_NO_FATAL_FAILURE(typeIntoCurrentCell(window->DriversKartGrid, QStringLiteral("Petar")));
    press(window->DriversKartGrid, GridNavigator::Button::Post);
    ASSERT_EQ(drivers().state(), db::DataSet::State::Browse);
    // The expected text joins the three selected columns with "/", giving for example
    // "Petar/Y/<user key>".
    EXPECT_EQ(read(QStringLiteral("SELECT GEN04_NAME, GEN04_AKTIV, SYS01_KEY FROM GEN04_DRIVERS "
                                  "WHERE GEN04_KEY = 101"))
                  .toString(),
              QStringLiteral("Petar/Y/%1").arg(context.userKey().toInt()));
    // The window reports the key of the row it just inserted; the second test expects an empty
    // QVariant after only an edit.
    EXPECT_EQ(window->LastRecordInsert().toInt(), 101);
}

TEST_F(DriverWindowTest, SavingStampsTheUserAndDeleteAsksNothing)
{
    // Clicks the GEN04_GSM cell of the row whose GEN04_KEY is 1, so the edit below types into the
    // phone number.
    clickCell(window->DriversKartGrid, cellOf(window->DriversKartGrid, "GEN04_KEY", 1, "GEN04_GSM"));
    ASSERT_EQ(drivers().value(QStringLiteral("GEN04_KEY")).toInt(), 1);
    press(window->DriversKartGrid, GridNavigator::Button::Edit);
    ASSERT_NO_FATAL_FAILURE(typeIntoCurrentCell(window->DriversKartGrid, QStringLiteral("0899 111 222")));
    press(window->DriversKartGrid, GridNavigator::Button::Post);
    EXPECT_EQ(read(QStringLiteral("SELECT GEN04_GSM, SYS01_KEY FROM GEN04_DRIVERS WHERE GEN04_KEY = 1")).toString(),
              QStringLiteral("0899 111 222/%1").arg(context.userKey().toInt()));
    EXPECT_EQ(window->LastRecordInsert(), QVariant());

    // No answers are queued, so any dialog the delete opened would show up in titles(); an empty
    // list proves none appeared.
    operatorAnswers.expect({});
    press(window->DriversKartGrid, GridNavigator::Button::Delete);
    EXPECT_TRUE(operatorAnswers.titles().isEmpty());
    // The row has left the dataset, and the next check shows it has left the table too.
    EXPECT_FALSE(drivers().locate(QStringLiteral("GEN04_KEY"), 1));
    EXPECT_EQ(read(QStringLiteral("SELECT COUNT(*) FROM GEN04_DRIVERS WHERE GEN04_KEY = 1")).toInt(), 0);
}

} // namespace

} // namespace masterdata::test
