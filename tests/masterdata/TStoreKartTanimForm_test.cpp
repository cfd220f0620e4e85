/*
 * Tests the stores window: its grid layout, the defaults that the navigator's Insert button fills
 * in, overwriting the proposed code, and a delete that asks nothing. SetUp opens the database and
 * shows the window before each test, and stores() exposes its dataset for checking state, field
 * values and record counts.
 */
#include "MasterDataFixture.h"

#include "masterdata/TStoreKartTanimForm.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridBandedTableView.h"
#include "widgets/grid/GridHeader.h"

namespace masterdata::test {

namespace {

using widgets::GridNavigator;

class StoreWindowTest : public MasterDataFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(open());
        window = showWindow<TStoreKartTanimForm>();
    }
    db::DataSet &stores() { return window->StoreKartIBQuery; }

    std::unique_ptr<TStoreKartTanimForm> window;
};

TEST_F(StoreWindowTest, ANewStoreTakesItsCodeWhichTheUserMayOverwrite)
{
    widgets::GridBandedTableView *view = window->StoreKartGrid->bandedTableView();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Stores 1.1"));
    EXPECT_EQ(view->bands(), QStringList{QStringLiteral("Stores")});
    QStringList fields;
    for (widgets::GridColumn *column : view->columns())
        fields << column->fieldName();
    EXPECT_EQ(fields, (QStringList{"GEN05_KOD", "GEN05_NAME", "GEN05_AKTIV", "SYS01_ADI", "SYS01_SOYADI"}));
    EXPECT_FALSE(view->gridHeader()->filterRowVisible());
    // The new-item row is hidden here, so the tests insert through the navigator instead of the
    // header.
    EXPECT_FALSE(view->gridHeader()->newRowVisible());
    EXPECT_TRUE(window->StoreKartGrid->navigator()->isButtonVisible(GridNavigator::Button::Filter));

    press(window->StoreKartGrid, GridNavigator::Button::Insert);
    ASSERT_EQ(stores().state(), db::DataSet::State::Insert);
    // The proposed code "ST101" is filled in as soon as the insert starts.
    EXPECT_EQ(stores().value(QStringLiteral("GEN05_KOD")).toString(), QStringLiteral("ST101"));
    EXPECT_EQ(stores().value(QStringLiteral("GEN05_AKTIV")).toString(), QStringLiteral("Y"));
    EXPECT_EQ(stores().value(QStringLiteral("SYS01_KEY")), context.userKey());
    // Posting without typing anything stores the proposed code unchanged.
    press(window->StoreKartGrid, GridNavigator::Button::Post);
    EXPECT_EQ(read(QStringLiteral("SELECT GEN05_KOD, GEN05_AKTIV, SYS01_KEY FROM GEN05_STORE "
                                  "WHERE GEN05_KEY = 101"))
                  .toString(),
              QStringLiteral("ST101/Y/%1").arg(context.userKey().toInt()));

    press(window->StoreKartGrid, GridNavigator::Button::Insert);
    // The second insert takes the next key, 102.
    ASSERT_EQ(stores().value(QStringLiteral("GEN05_KEY")).toInt(), 102);
    // The new row opens on its code.
    ASSERT_NO_FATAL_FAILURE(typeIntoCurrentCell(window->StoreKartGrid, QStringLiteral("SOUTH")));
    press(window->StoreKartGrid, GridNavigator::Button::Post);
    // The typed text replaced the proposed code.
    EXPECT_EQ(read(QStringLiteral("SELECT GEN05_KOD FROM GEN05_STORE WHERE GEN05_KEY = 102")).toString(),
              QStringLiteral("SOUTH"));
}

TEST_F(StoreWindowTest, DeleteAsksNothing)
{
    // Makes store 1 the current row, so Delete acts on it.
    ASSERT_TRUE(stores().locate(QStringLiteral("GEN05_KEY"), 1));
    operatorAnswers.expect({});
    press(window->StoreKartGrid, GridNavigator::Button::Delete);
    EXPECT_TRUE(operatorAnswers.titles().isEmpty());
    // After the delete, both the dataset and the table are empty, so store 1 was the only store
    // present.
    EXPECT_EQ(stores().recordCount(), 0);
    EXPECT_EQ(read(QStringLiteral("SELECT COUNT(*) FROM GEN05_STORE")).toInt(), 0);
}

} // namespace

} // namespace masterdata::test
