/*
 * Tests the materials window, whose upper grid works on StokKartIBQuery and whose lower price grid
 * works on FiyatlarIBQuery and follows the current material. moveToMaterial makes a material's
 * MAL01_NOT cell current, so later typing goes into that note. priceRows flattens the price
 * dataset into sorted "company:price" strings that are easy to compare. The tests cover both
 * grids' layouts, the defaults and upper-casing of a new material, the dates set on an edit,
 * prices following the material, picking a new price's company with Ctrl+Enter, and the stamping
 * and question-free deletion of a price.
 */
#include "MasterDataFixture.h"

#include "masterdata/TStokKartTanimForm.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridBandedTableView.h"
#include "widgets/grid/GridHeader.h"
#include "widgets/grid/GridModel.h"

#include <QLineEdit>

#include <QDate>
#include <QLineEdit>

namespace masterdata::test {

namespace {

using widgets::GridNavigator;

class MaterialWindowTest : public MasterDataFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(open());
        window = showWindow<TStokKartTanimForm>();
    }
    db::DataSet &materials() { return window->StokKartIBQuery; }
    db::DataSet &prices() { return window->FiyatlarIBQuery; }
    void moveToMaterial(int key)
    {
        // The click lands on MAL01_NOT, so after this move the current cell is the note; the edit
        // test relies on that when it types "washed".
        clickCell(window->StokKartGrid, cellOf(window->StokKartGrid, "MAL01_KEY", key, "MAL01_NOT"));
        // A fatal assertion inside a helper only leaves the helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the test.
        ASSERT_EQ(materials().value(QStringLiteral("MAL01_KEY")).toInt(), key);
    }
    QStringList priceRows()
    {
        QStringList rows;
        // Reads every row of the price dataset by index and column position, pairing CAR01_NAME
        // with MAL04_PRICE.
        for (int row = 0; row < prices().recordCount(); ++row)
            rows << QStringLiteral("%1:%2").arg(
                prices().valueAt(row, prices().fieldIndex(QStringLiteral("CAR01_NAME"))).toString(),
                prices().valueAt(row, prices().fieldIndex(QStringLiteral("MAL04_PRICE"))).toString());
        // Sorting makes the comparison independent of dataset order; material 1 gives "Agro
        // Ltd:11.5" followed by "Beton AD:12.5".
        rows.sort();
        return rows;
    }

    std::unique_ptr<TStokKartTanimForm> window;
};

TEST_F(MaterialWindowTest, GridsFollowTheWindowsPattern)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Materials 1.3"));
    widgets::GridBandedTableView *view = window->StokKartGrid->bandedTableView();
    EXPECT_EQ(view->bands(), QStringList{QStringLiteral("Materials")});
    QStringList fields;
    for (widgets::GridColumn *column : view->columns())
        fields << column->fieldName();
    EXPECT_EQ(
        fields,
        (QStringList{"MAL01_KOD", "MAL01_NAME", "MAL01_AKTIV", "MAL01_NOT", "MAL01_UP_DATE", "MAL01_CR_DATE",
                     "SYS01_ADI", "SYS01_SOYADI", "MAL01_TARA", "MAL01_PRICE", "MAL01_TEXT1", "MAL01_TEXT2",
                     "MAL01_TEXT3", "MAL01_TEXT4", "MAL01_VALUE1", "MAL01_VALUE2", "MAL01_VALUE3", "MAL01_VALUE4"}));
    // Unlike the drivers window, the upper grid hides its filter row but offers a new-item row.
    EXPECT_FALSE(view->gridHeader()->filterRowVisible());
    EXPECT_TRUE(view->gridHeader()->newRowVisible());

    widgets::GridBandedTableView *lower = window->FiyatGrid->bandedTableView();
    EXPECT_EQ(lower->bands(), QStringList{QStringLiteral("Price")});
    fields.clear();
    for (widgets::GridColumn *column : lower->columns())
        fields << column->fieldName();
    EXPECT_EQ(fields, (QStringList{"MAL04_PRICE", "CAR01_NAME", "SYS01_ADI", "SYS01_SOYADI", "MAL04_UP_DATE"}));
    // The company column has exactly one button, and Ctrl+Return is its key; the price test later
    // checks that F4 does nothing on this cell.
    const widgets::GridColumn *company = lower->column(QStringLiteral("CAR01_NAME"));
    EXPECT_EQ(company->buttons().size(), 1);
    EXPECT_TRUE(company->isButtonKey(QKeyCombination(Qt::ControlModifier, Qt::Key_Return)));
    EXPECT_FALSE(lower->column(QStringLiteral("MAL04_UP_DATE"))->headerFilter());
    // The price grid has no new-item row, so new prices come from the navigator's Insert button.
    EXPECT_FALSE(lower->gridHeader()->newRowVisible());
    EXPECT_FALSE(lower->incrementalSearch());
    EXPECT_FALSE(window->FiyatGrid->navigator()->isButtonVisible(GridNavigator::Button::Filter));
}

TEST_F(MaterialWindowTest, NewMaterialTakesItsCodeAndDatesAndIsStoredInUpperCase)
{
    // Entering the new-item row starts an insert whose code, active flag and both dates are filled
    // at once.
    QTest::mouseClick(window->StokKartGrid->bandedTableView()->gridHeader()->newRowEditor(), Qt::LeftButton);
    ASSERT_EQ(materials().state(), db::DataSet::State::Insert);
    EXPECT_EQ(materials().value(QStringLiteral("MAL01_KOD")).toString(), QStringLiteral("MAL101"));
    EXPECT_EQ(materials().value(QStringLiteral("MAL01_AKTIV")).toString(), QStringLiteral("Y"));
    EXPECT_EQ(materials().value(QStringLiteral("MAL01_CR_DATE")).toDate(), QDate::currentDate());
    EXPECT_EQ(materials().value(QStringLiteral("MAL01_UP_DATE")).toDate(), QDate::currentDate());
    // The user is written only when the row is saved.
    EXPECT_TRUE(materials().value(QStringLiteral("SYS01_KEY")).isNull());

    // The stored row shows the first text landing in MAL01_KOD and the second in MAL01_NAME, so
    // the current cell moves on after each entry.
    ASSERT_NO_FATAL_FAILURE(typeIntoCurrentCell(window->StokKartGrid, QStringLiteral("lime")));
    ASSERT_NO_FATAL_FAILURE(typeIntoCurrentCell(window->StokKartGrid, QStringLiteral("Burnt lime")));
    press(window->StokKartGrid, GridNavigator::Button::Post);
    ASSERT_EQ(materials().state(), db::DataSet::State::Browse);
    // Both texts were typed in lower case and come back upper-cased, and SYS01_KEY, null before
    // the save, now holds the logged-in user.
    EXPECT_EQ(read(QStringLiteral("SELECT MAL01_KOD, MAL01_NAME, MAL01_AKTIV, SYS01_KEY "
                                  "FROM MAL01_STOKKARTI WHERE MAL01_KEY = 101"))
                  .toString(),
              QStringLiteral("LIME/BURNT LIME/Y/%1").arg(context.userKey().toInt()));
}

TEST_F(MaterialWindowTest, SavingAnEditSetsTheUpdateDateAndKeepsTheCreationDate)
{
    ASSERT_NO_FATAL_FAILURE(moveToMaterial(1));
    press(window->StokKartGrid, GridNavigator::Button::Edit);
    ASSERT_NO_FATAL_FAILURE(typeIntoCurrentCell(window->StokKartGrid, QStringLiteral("washed")));
    press(window->StokKartGrid, GridNavigator::Button::Post);
    // The note and user are saved, while MAL01_CR_DATE keeps its seeded value; the next check
    // shows that only MAL01_UP_DATE becomes today.
    EXPECT_EQ(read(QStringLiteral("SELECT MAL01_NOT, MAL01_CR_DATE, SYS01_KEY FROM MAL01_STOKKARTI "
                                  "WHERE MAL01_KEY = 1"))
                  .toString(),
              QStringLiteral("washed/2021-05-06/%1").arg(context.userKey().toInt()));
    EXPECT_EQ(read(QStringLiteral("SELECT MAL01_UP_DATE FROM MAL01_STOKKARTI WHERE MAL01_KEY = 1")).toDate(),
              QDate::currentDate());
}

TEST_F(MaterialWindowTest, PricesFollowTheMaterialAndANewOneTakesItsCompanyWithCtrlEnter)
{
    ASSERT_NO_FATAL_FAILURE(moveToMaterial(1));
    // Material 1 has two prices and material 2 has one, so the lower grid is filtered by the
    // current material.
    EXPECT_EQ(priceRows(), (QStringList{"Agro Ltd:11.5", "Beton AD:12.5"}));
    ASSERT_NO_FATAL_FAILURE(moveToMaterial(2));
    EXPECT_EQ(priceRows(), QStringList{"Beton AD:21"});

    // Insert on the price grid copies the current material's key (2), the user and today's date
    // into the new row.
    press(window->FiyatGrid, GridNavigator::Button::Insert);
    ASSERT_EQ(prices().state(), db::DataSet::State::Insert);
    EXPECT_EQ(prices().value(QStringLiteral("MAL01_KEY")).toInt(), 2);
    EXPECT_EQ(prices().value(QStringLiteral("SYS01_KEY")), context.userKey());
    EXPECT_EQ(prices().value(QStringLiteral("MAL04_UP_DATE")).toDate(), QDate::currentDate());
    // The price cell is current after Insert, and the stored row later shows 19 as MAL04_PRICE.
    ASSERT_NO_FATAL_FAILURE(typeIntoCurrentCell(window->FiyatGrid, QStringLiteral("19")));

    widgets::GridBandedTableView *view = window->FiyatGrid->bandedTableView();
    // Moves the current cell to CAR01_NAME in the same row without a click, so the key presses
    // below go to the company cell.
    view->setCurrentIndex(view->gridModel()->index(view->currentIndex().row(),
                                                   view->gridModel()->columnOfField(QStringLiteral("CAR01_NAME"))));
    // F4 is not this cell's key.
    operatorAnswers.expect({});
    QTest::keyClick(view, Qt::Key_F4);
    // Gives a wrongly opened dialog time to appear before the empty list of titles is checked.
    QTest::qWait(100);
    EXPECT_TRUE(operatorAnswers.titles().isEmpty());

    QStringList offeredCompanies;
    // The single queued answer handles the lookup dialog: it records the offered company names and
    // then chooses "Agro Ltd".
    operatorAnswers.expect({[&offeredCompanies](QWidget *lookup) {
        offeredCompanies = offered(lookup, "CAR01_NAME");
        choose(lookup, "CAR01_NAME", QStringLiteral("Agro Ltd"));
    }});
    // Ctrl+Return opens the lookup. After the choice, the price dataset is back in Browse, so the
    // row was saved without pressing Post, and the material stays at 2.
    QTest::keyClick(view, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(operatorAnswers.done());
    EXPECT_EQ(offeredCompanies, (QStringList{"Agro Ltd", "Beton AD"}));
    EXPECT_EQ(prices().state(), db::DataSet::State::Browse);
    EXPECT_EQ(materials().value(QStringLiteral("MAL01_KEY")).toInt(), 2);
    EXPECT_EQ(priceRows(), (QStringList{"Agro Ltd:19", "Beton AD:21"}));
    // The saved price row has key 101 and CAR01_KEY 1 for the chosen company, and is stamped with
    // the user.
    EXPECT_EQ(read(QStringLiteral("SELECT MAL01_KEY, CAR01_KEY, MAL04_PRICE, SYS01_KEY "
                                  "FROM MAL04_CPRICES WHERE MAL04_KEY = 101"))
                  .toString(),
              QStringLiteral("2/1/19/%1").arg(context.userKey().toInt()));

    // Material 1's prices are unchanged, so the new price went only to material 2.
    ASSERT_NO_FATAL_FAILURE(moveToMaterial(1));
    EXPECT_EQ(priceRows(), (QStringList{"Agro Ltd:11.5", "Beton AD:12.5"}));
}

TEST_F(MaterialWindowTest, AChangedPriceIsStampedAndCarriesItsPriceType)
{
    ASSERT_NO_FATAL_FAILURE(moveToMaterial(1));
    // Clicks the MAL04_PRICE cell of price row 1, which belongs to material 1.
    clickCell(window->FiyatGrid, cellOf(window->FiyatGrid, "MAL04_KEY", 1, "MAL04_PRICE"));
    press(window->FiyatGrid, GridNavigator::Button::Edit);
    ASSERT_NO_FATAL_FAILURE(typeIntoCurrentCell(window->FiyatGrid, QStringLiteral("13")));
    press(window->FiyatGrid, GridNavigator::Button::Post);
    // Saving also writes MAL04_PRICE_TYPE as "T" and the user, and the next check shows
    // MAL04_UP_DATE becomes today.
    EXPECT_EQ(read(QStringLiteral("SELECT MAL04_PRICE, MAL04_PRICE_TYPE, SYS01_KEY FROM "
                                  "MAL04_CPRICES WHERE MAL04_KEY = 1"))
                  .toString(),
              QStringLiteral("13/T/%1").arg(context.userKey().toInt()));
    EXPECT_EQ(read(QStringLiteral("SELECT MAL04_UP_DATE FROM MAL04_CPRICES WHERE MAL04_KEY = 1")).toDate(),
              QDate::currentDate());

    operatorAnswers.expect({});
    press(window->FiyatGrid, GridNavigator::Button::Delete);
    EXPECT_TRUE(operatorAnswers.titles().isEmpty());
    // Only material 1's other price remains, and no dialog was shown.
    EXPECT_EQ(priceRows(), QStringList{"Beton AD:12.5"});
}

} // namespace

} // namespace masterdata::test
