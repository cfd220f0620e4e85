/*
 * Checks the add* entry points that open a master-data window as a dialog for a caller and return
 * the key of a newly posted row. ModalDriver handlers drive the dialog's first grid. A first round
 * closes it without posting, and a second posts one row and then cancels a second insert. The same
 * test runs for companies, vehicles, drivers, stores and materials.
 */
#include "MasterDataFixture.h"

#include "masterdata/NewEntries.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/kit/MasterWindow.h"

#include <functional>

namespace masterdata::test {

namespace {

using widgets::GridNavigator;

// add opens the dialog for the given context and parent widget. table and key name the table and
// key column used to count new rows.
struct Entry
{
    const char *name;
    std::function<QVariant(context::AppContext &, QWidget *)> add;
    const char *table;
    const char *key;
};

class NewEntryTest
    : public MasterDataFixture
    , public ::testing::WithParamInterface<Entry>
{
protected:
    // Returns the first grid of the MasterWindow inside the dialog, or nullptr when there is none.
    // The handlers assert on nullptr before pressing anything.
    widgets::DataGrid *mainGrid(QWidget *dialog)
    {
        auto *window = dialog->findChild<widgets::kit::MasterWindow *>();
        return window ? window->grids().front() : nullptr;
    }
};

TEST_P(NewEntryTest, CallerGetsTheKeyOfThePostedRowOrNothing)
{
    ASSERT_NO_FATAL_FAILURE(open());
    QWidget caller;
    caller.show();

    // Closed without a new row: nothing for the caller, whatever row was current.
    operatorAnswers.expect({[this](QWidget *dialog) {
        ASSERT_NE(mainGrid(dialog), nullptr);
        press(mainGrid(dialog), GridNavigator::Button::Last);
        dialog->close();
    }});
    // Moving to the last row and closing must still return an empty QVariant, since no row was
    // posted.
    EXPECT_EQ(GetParam().add(context, &caller), QVariant());
    EXPECT_TRUE(operatorAnswers.done());

    // A row posted, then another started and given up on some other row.
    operatorAnswers.expect({[this](QWidget *dialog) {
        widgets::DataGrid *grid = mainGrid(dialog);
        ASSERT_NE(grid, nullptr);
        press(grid, GridNavigator::Button::Insert);
        press(grid, GridNavigator::Button::Post);
        press(grid, GridNavigator::Button::Insert);
        press(grid, GridNavigator::Button::Cancel);
        press(grid, GridNavigator::Button::First);
        dialog->close();
    }});
    const QVariant posted = GetParam().add(context, &caller);
    EXPECT_TRUE(operatorAnswers.done());
    // Generators stand at 100, so the posted row must have key 101.
    EXPECT_EQ(posted.toInt(), 101);
    // Exactly one row at 101 or above shows that the cancelled second insert was never saved.
    EXPECT_EQ(read(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 >= 101")
                       .arg(QLatin1String(GetParam().table), QLatin1String(GetParam().key)))
                  .toInt(),
              1);
}

INSTANTIATE_TEST_SUITE_P(Windows, NewEntryTest,
                         ::testing::Values(Entry{"Company", addCompany, "CAR01_FIRMALAR", "CAR01_KEY"},
                                           Entry{"Vehicle", addVehicle, "GEN03_CARS", "GEN03_KEY"},
                                           Entry{"Driver", addDriver, "GEN04_DRIVERS", "GEN04_KEY"},
                                           Entry{"Store", addStore, "GEN05_STORE", "GEN05_KEY"},
                                           Entry{"Material", addMaterial, "MAL01_STOKKARTI", "MAL01_KEY"}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

} // namespace masterdata::test
