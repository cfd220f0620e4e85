/*
 * Drives the vehicle window, TCarsKartTanimForm, on an embedded database. The tests check the
 * new-row defaults and three F4 lookups: company, address limited to the vehicle's company, and
 * active drivers only. A chosen value is saved at once. A per-cell minus button asks before
 * clearing a driver, company or address. The stored helper reads the three foreign keys of a
 * vehicle back as "driver/company/address".
 */
#include "MasterDataFixture.h"

#include "masterdata/TCarsKartTanimForm.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridBandedTableView.h"
#include "widgets/grid/GridHeader.h"
#include "widgets/lookup/TAramaSecmeForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace masterdata::test {

namespace {

using widgets::GridNavigator;

class VehicleWindowTest : public MasterDataFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(open());
        window = showWindow<TCarsKartTanimForm>();
    }
    db::DataSet &cars() { return window->CarsKartIBQuery; }
    // Finds the display cell of the given column in the row whose GEN03_KEY is key.
    QModelIndex cell(int key, const char *field) { return cellOf(window->CarsKartGrid, "GEN03_KEY", key, field); }
    // Makes the cell current and presses its key.
    void pressF4On(int key, const char *field)
    {
        clickCell(window->CarsKartGrid, cell(key, field));
        ASSERT_EQ(cars().value(QStringLiteral("GEN03_KEY")).toInt(), key);
        // F4 goes to the banded table view, which opens the lookup for the current column.
        QTest::keyClick(window->CarsKartGrid->bandedTableView(), Qt::Key_F4);
    }
    // Returns "driver/company/address" keys for a vehicle, with "null" for a missing one; vehicle
    // 1 starts as "1/1/2".
    QString stored(int key)
    {
        return read(QStringLiteral("SELECT GEN04_KEY, CAR01_KEY1, "
                                   "CAR02_KEY1 FROM GEN03_CARS WHERE GEN03_KEY = %1")
                        .arg(key))
            .toString();
    }

    std::unique_ptr<TCarsKartTanimForm> window;
};

TEST_F(VehicleWindowTest, EnteringTheNewItemRowStartsAVehicleWithItsDefaults)
{
    widgets::GridBandedTableView *view = window->CarsKartGrid->bandedTableView();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Cars 1.3"));
    EXPECT_EQ(view->bands(), QStringList{QStringLiteral("Cars")});
    QStringList fields;
    for (widgets::GridColumn *column : view->columns())
        fields << column->fieldName();
    EXPECT_EQ(fields,
              (QStringList{"GEN03_CAR_NO", "GEN03_STD_TARA", "GEN03_REMORA", "GEN03_AKTIV", "GEN04_NAME",
                           "GEN04_LAST_NAME", "CAR01_NAME", "CAR02_ADRES", "GEN03_NOT", "SYS01_ADI", "SYS01_SOYADI"}));

    // Clicking the new-row editor starts an insert with key 101, tare 0, REMORA N, active Y and
    // the logged-in user's key.
    QTest::mouseClick(view->gridHeader()->newRowEditor(), Qt::LeftButton);
    ASSERT_EQ(cars().state(), db::DataSet::State::Insert);
    EXPECT_EQ(cars().value(QStringLiteral("GEN03_KEY")).toInt(), 101);
    EXPECT_EQ(cars().value(QStringLiteral("GEN03_STD_TARA")).toDouble(), 0.0);
    EXPECT_EQ(cars().value(QStringLiteral("GEN03_REMORA")).toString(), QStringLiteral("N"));
    EXPECT_EQ(cars().value(QStringLiteral("GEN03_AKTIV")).toString(), QStringLiteral("Y"));
    EXPECT_EQ(cars().value(QStringLiteral("SYS01_KEY")), context.userKey());

    // The typed text lands in the current cell, the car number, as the stored row then shows.
    ASSERT_NO_FATAL_FAILURE(typeIntoCurrentCell(window->CarsKartGrid, QStringLiteral("CB0042")));
    press(window->CarsKartGrid, GridNavigator::Button::Post);
    ASSERT_EQ(cars().state(), db::DataSet::State::Browse);
    EXPECT_EQ(read(QStringLiteral("SELECT GEN03_CAR_NO, GEN03_STD_TARA, GEN03_REMORA, "
                                  "GEN03_AKTIV, SYS01_KEY FROM GEN03_CARS WHERE GEN03_KEY = 101"))
                  .toString(),
              QStringLiteral("CB0042/0/N/Y/%1").arg(context.userKey().toInt()));
    EXPECT_EQ(window->LastRecordInsert().toInt(), 101);
}

TEST_F(VehicleWindowTest, ANewCompanyClearsTheOldAddressInTheSameSave)
{
    QStringList offeredCompanies;
    operatorAnswers.expect({[&offeredCompanies](QWidget *lookup) {
        offeredCompanies = offered(lookup, "CAR01_NAME");
        choose(lookup, "CAR01_NAME", QStringLiteral("Beton AD"));
    }});
    ASSERT_NO_FATAL_FAILURE(pressF4On(1, "CAR01_NAME"));
    EXPECT_TRUE(operatorAnswers.done());
    // Closed Co is inactive and is not offered.
    EXPECT_EQ(offeredCompanies, (QStringList{"Agro Ltd", "Beton AD"}));
    // Choosing a company saves at once: the data set is back in browse state. Because the company
    // changed, the old address 2 is stored as null.
    EXPECT_EQ(cars().state(), db::DataSet::State::Browse);
    EXPECT_EQ(stored(1), QStringLiteral("1/2/null"));
    EXPECT_EQ(cars().value(QStringLiteral("CAR01_NAME")).toString(), QStringLiteral("Beton AD"));
    EXPECT_TRUE(cars().value(QStringLiteral("CAR02_ADRES")).isNull());
}

TEST_F(VehicleWindowTest, AddressLookUpOffersTheVehiclesCompanyOnly)
{
    QStringList addresses;
    operatorAnswers.expect({[&addresses](QWidget *lookup) {
        addresses = offered(lookup, "CAR02_ADRES");
        choose(lookup, "CAR02_ADRES", QStringLiteral("Gate 1"));
    }});
    ASSERT_NO_FATAL_FAILURE(pressF4On(1, "CAR02_ADRES"));
    EXPECT_TRUE(operatorAnswers.done());
    // The address list is sorted because the test does not fix the lookup's order.
    addresses.sort();
    EXPECT_EQ(addresses, (QStringList{"Gate 1", "Gate 2"}));
    EXPECT_EQ(stored(1), QStringLiteral("1/1/1"));
    EXPECT_EQ(cars().value(QStringLiteral("CAR02_ADRES")).toString(), QStringLiteral("Gate 1"));

    // No company, no address to offer: Ok stays off and the row is not touched.
    bool okEnabled = true;
    operatorAnswers.expect({[&addresses, &okEnabled](QWidget *lookup) {
        addresses = offered(lookup, "CAR02_ADRES");
        auto *dialog = qobject_cast<widgets::TAramaSecmeForm *>(lookup);
        ASSERT_NE(dialog, nullptr);
        okEnabled = dialog->OkcxButton()->isEnabled();
        // With Ok disabled, the handler leaves through cxButton2 without choosing anything.
        dialog->cxButton2()->click();
    }});
    ASSERT_NO_FATAL_FAILURE(pressF4On(2, "CAR02_ADRES"));
    EXPECT_TRUE(operatorAnswers.done());
    EXPECT_TRUE(addresses.isEmpty());
    EXPECT_FALSE(okEnabled);
    EXPECT_EQ(cars().state(), db::DataSet::State::Browse);
    EXPECT_EQ(stored(2), QStringLiteral("null/null/null"));
}

TEST_F(VehicleWindowTest, DriverLookUpOffersActiveDriversAndDeleteAsksNothing)
{
    QStringList drivers;
    operatorAnswers.expect({[&drivers](QWidget *lookup) {
        drivers = offered(lookup, "GEN04_NAME");
        choose(lookup, "GEN04_NAME", QStringLiteral("Georgi"));
    }});
    ASSERT_NO_FATAL_FAILURE(pressF4On(2, "GEN04_NAME"));
    EXPECT_TRUE(operatorAnswers.done());
    // The inactive driver Old is not offered. The list is compared unsorted, so the lookup must
    // give Georgi before Ivan.
    EXPECT_EQ(drivers, (QStringList{"Georgi", "Ivan"}));
    EXPECT_EQ(stored(2), QStringLiteral("2/null/null"));
    // The driver's last name is joined in after the choice.
    EXPECT_EQ(cars().value(QStringLiteral("GEN04_LAST_NAME")).toString(), QStringLiteral("Ivanov"));

    operatorAnswers.expect({});
    // Deleting a vehicle asks nothing and removes it from the data set, leaving only vehicle 1.
    press(window->CarsKartGrid, GridNavigator::Button::Delete);
    EXPECT_TRUE(operatorAnswers.titles().isEmpty());
    EXPECT_FALSE(cars().locate(QStringLiteral("GEN03_KEY"), 2));
    EXPECT_EQ(cars().recordCount(), 1);
}

// The cell whose minus button is pressed, the question expected in OkLabel, and the stored keys
// after the clear is confirmed.
struct ClearCase
{
    const char *cell;
    const char *question;
    const char *afterYes;
};

class VehicleClearTest
    : public VehicleWindowTest
    , public ::testing::WithParamInterface<ClearCase>
{};

TEST_P(VehicleClearTest, MinusButtonAsksAndOnlyYesClearsAndSaves)
{
    const ClearCase &c = GetParam();
    clickCell(window->CarsKartGrid, cell(1, c.cell));
    QString question;
    const auto answer = [&question](const char *button) {
        return [&question, button](QWidget *box) {
            // Records the question from OkLabel, or an empty text if the label is missing, then
            // clicks the named button.
            auto *label = box->findChild<QLabel *>(QStringLiteral("OkLabel"));
            question = label ? label->text() : QString();
            box->findChild<QPushButton *>(QString::fromLatin1(button))->click();
        };
    };
    // Answering with cxButton1 must leave vehicle 1's keys as they were, "1/1/2".
    operatorAnswers.expect({answer("cxButton1")});
    clickCellButton(window->CarsKartGrid, cell(1, c.cell), 1);
    EXPECT_TRUE(operatorAnswers.done());
    EXPECT_EQ(question, QString::fromLatin1(c.question));
    EXPECT_EQ(cars().state(), db::DataSet::State::Browse);
    EXPECT_EQ(stored(1), QStringLiteral("1/1/2"));

    question.clear();
    // Answering with SeccxButton clears the cell and saves it, leaving the data set in browse
    // state.
    operatorAnswers.expect({answer("SeccxButton")});
    clickCellButton(window->CarsKartGrid, cell(1, c.cell), 1);
    EXPECT_TRUE(operatorAnswers.done());
    EXPECT_EQ(question, QString::fromLatin1(c.question));
    EXPECT_EQ(cars().state(), db::DataSet::State::Browse);
    EXPECT_EQ(stored(1), QString::fromLatin1(c.afterYes));
    EXPECT_TRUE(cars().value(QString::fromLatin1(c.cell)).isNull());
}

// Clearing the driver nulls only the driver key. Clearing the company also nulls the address, and
// clearing the address nulls only the address.
INSTANTIATE_TEST_SUITE_P(Cells, VehicleClearTest,
                         ::testing::Values(ClearCase{"GEN04_NAME", "Clear Driver ? ", "null/1/2"},
                                           ClearCase{"CAR01_NAME", "Clear Company ? ", "1/null/null"},
                                           ClearCase{"CAR02_ADRES", "Clear Address ? ", "1/1/null"}),
                         [](const auto &info) { return std::string(info.param.cell); });

} // namespace

} // namespace masterdata::test
