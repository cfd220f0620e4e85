/*
 * Tests LookupCell, which ties a grid column to a look-up dialog so that the row chosen there
 * writes its key into a target field of the grid's data set and may clear or set further fields.
 * SetUp seeds companies and addresses, builds a truck grid over a query that joins in the company
 * name and the address text, and binds a company cell and an address cell whose list depends on
 * the row's company. Each test locates a truck, opens a look-up by a key or by choose(), and
 * answers the dialog through a ModalWatch callback. It then reads the outcome from the data set or
 * from another station.
 */
#include "KitFixture.h"

#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridBandedTableView.h"
#include "widgets/grid/GridModel.h"
#include "widgets/kit/DataSetPreset.h"
#include "widgets/kit/GridPreset.h"
#include "widgets/kit/LookupCell.h"
#include "widgets/kit/StandardLookups.h"
#include "widgets/lookup/TAramaSecmeForm.h"

#include <QPushButton>

using namespace kittest;
using namespace widgets::kit;

namespace {

// Trucks with their company and an address of that company, each a look-up cell.
class LookupCellTest : public KitFixture
{
protected:
    void SetUp() override
    {
        // ASSERT_NO_FATAL_FAILURE ends SetUp at once if open() failed, so the seed never runs
        // without a database.
        ASSERT_NO_FATAL_FAILURE(open(false, false));
        // Seeds companies 1 and 2, address 11 of company 1, and addresses 21 and 22 of company 2;
        // only truck 1 is pointed at a company and an address, which is where the first test
        // starts.
        for (const char *sql : {
                 "INSERT INTO CAR01_FIRMALAR (CAR01_KEY, CAR01_NAME, CAR01_KOD, CAR01_AKTIV) VALUES (1, 'Alfa', 'A', "
                 "'Y')",
                 "INSERT INTO CAR01_FIRMALAR (CAR01_KEY, CAR01_NAME, CAR01_KOD, CAR01_AKTIV) VALUES (2, 'Beta', 'B', "
                 "'Y')",
                 "INSERT INTO CAR02_ADRESLER (CAR02_KEY, CAR01_KEY, CAR02_ADRES, CAR02_CITY) VALUES (11, 1, 'Port', "
                 "'Varna')",
                 "INSERT INTO CAR02_ADRESLER (CAR02_KEY, CAR01_KEY, CAR02_ADRES, CAR02_CITY) VALUES (21, 2, 'Yard', "
                 "'Ruse')",
                 "INSERT INTO CAR02_ADRESLER (CAR02_KEY, CAR01_KEY, CAR02_ADRES, CAR02_CITY) VALUES (22, 2, 'Mill', "
                 "'Sofia')",
                 "UPDATE GEN03_CARS SET CAR01_KEY1 = 1, CAR02_KEY1 = 11 WHERE GEN03_KEY = 1",
             })
            exec(sql);
        // The seed is committed before the truck query and the look-up statements read it.
        database->transaction().commit();
        // The joined CAR01_NAME and CAR02_ADRES are not in the stored field list, so they are only
        // the display text of the two look-up cells, while the keys CAR01_KEY1 and CAR02_KEY1 are
        // stored.
        DataSetPreset::apply(query,
                             {"GEN03_CARS",
                              "GEN03_KEY",
                              {"GEN03_KEY", "SYS01_KEY", "CAR01_KEY1", "CAR02_KEY1", "GEN03_CAR_NO"},
                              "SELECT GEN03_CARS.*, CAR01_FIRMALAR.CAR01_NAME, CAR02_ADRESLER.CAR02_ADRES\n"
                              "FROM GEN03_CARS\n"
                              "LEFT OUTER JOIN CAR01_FIRMALAR ON (GEN03_CARS.CAR01_KEY1 = CAR01_FIRMALAR.CAR01_KEY)\n"
                              "LEFT OUTER JOIN CAR02_ADRESLER ON (GEN03_CARS.CAR02_KEY1 = CAR02_ADRESLER.CAR02_KEY)\n"
                              "ORDER BY GEN03_KEY"},
                             context);
        grid.reset(GridPreset{.band = "Cars"}.make(query, nullptr));
        // The columns are added before the bind calls below, which name two of them.
        for (const char *field : {"GEN03_CAR_NO", "CAR01_NAME", "CAR02_ADRES"})
            grid->bandedTableView()->addBandColumn(QString::fromLatin1(field));
        // Choosing a company writes its key into CAR01_KEY1, and alsoCleared empties CAR02_KEY1,
        // so an address of the former company never stays on the row.
        LookupCell::bind(grid.get(),
                         {.column = "CAR01_NAME",
                          .target = "CAR01_KEY1",
                          .lookup = StandardLookups::company(),
                          .alsoCleared = {"CAR02_KEY1"},
                          .clearQuestion = "Clear Company ? "},
                         context.IBTransaction);
        // lookupForRow builds the request anew for each opening, so the list follows whatever
        // company the current row holds at that moment; F2 opens it, and the pointer lets the
        // second test call choose() directly.
        addresses = LookupCell::bind(grid.get(),
                                     {.column = "CAR02_ADRES",
                                      .target = "CAR02_KEY1",
                                      .lookupForRow =
                                          [](db::DataSet &row) {
                                              // A null CAR01_KEY1 converts to 0, so a truck
                                              // without a company asks for the addresses of
                                              // company 0.
                                              return StandardLookups::companyAddress(
                                                  row.value(QStringLiteral("CAR01_KEY1")).toInt());
                                          },
                                      .clearQuestion = "Clear Address ? ",
                                      .key = Qt::Key_F2},
                                     context.IBTransaction);
        query.open();
        grid->resize(700, 300);
        grid->show();
        // Waiting for exposure lets the key clicks in the tests reach a visible view.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    }
    // The grid is destroyed here, while the query and the fixture's connection still exist.
    void TearDown() override { grid.reset(); }

    // Presses the key on the current row's cell of the field.
    void pressOn(const char *field, Qt::Key key)
    {
        widgets::GridTableView *view = grid->bandedTableView();
        // The query's record number is taken as the source row and mapped to the view, so the key
        // lands on the current record's cell even if the view orders its rows differently.
        view->setCurrentIndex(view->gridModel()->indexOfSourceRow(
            query.recNo(), view->gridModel()->columnOfField(QString::fromLatin1(field))));
        QTest::keyClick(view, key);
    }

    // The rows the look-up offered, by one column, and Ok on the row with that text.
    static QStringList offeredAndChoose(QWidget *modal, const char *field, const QString &choice)
    {
        auto *dialog = qobject_cast<widgets::TAramaSecmeForm *>(modal);
        widgets::GridTableView *list = dialog->AramadxDBGridDBTableView1();
        const int column = list->gridModel()->columnOfField(QString::fromLatin1(field));
        QStringList offered;
        // Collects the field's text of every listed row in view order and makes each row whose
        // text equals the choice current, so the last matching row is the one Ok accepts.
        for (int row = 0; row < list->gridModel()->rowCount(); ++row) {
            offered << list->gridModel()->index(row, column).data().toString();
            if (offered.last() == choice)
                list->setCurrentIndex(list->gridModel()->index(row, column));
        }
        // An empty choice, or a disabled Ok because nothing is listed, ends the dialog with Escape
        // so nothing is chosen; otherwise Ok accepts the current row.
        if (choice.isEmpty() || !dialog->OkcxButton()->isEnabled())
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            dialog->OkcxButton()->click();
        return offered;
    }

    // Declared before grid, so on destruction the grid goes first and never outlives the data set
    // it shows.
    db::DataSet query{context.IBTransaction};
    std::unique_ptr<widgets::DataGrid> grid;
    LookupCell *addresses = nullptr;
};

TEST_F(LookupCellTest, AddressLookUpOffersOnlyTheRowsCompanyAndANewCompanyClearsTheAddress)
{
    ASSERT_TRUE(query.locate(QStringLiteral("GEN03_KEY"), 1));
    QStringList offered;
    {
        // Each ModalWatch sits in its own block so it stops watching before the next look-up
        // opens.
        ModalWatch user([&offered](QWidget *modal) { offered = offeredAndChoose(modal, "CAR02_ADRES", QString()); });
        pressOn("CAR02_ADRES", Qt::Key_F2);
        EXPECT_EQ(user.seen(), 1);
    }
    // Only address 11 belongs to company 1, and cancelling keeps that key.
    EXPECT_EQ(offered, QStringList{QStringLiteral("Port")});
    EXPECT_EQ(query.value(QStringLiteral("CAR02_KEY1")).toInt(), 11);

    {
        ModalWatch user([](QWidget *modal) { offeredAndChoose(modal, "CAR01_NAME", QStringLiteral("Beta")); });
        pressOn("CAR01_NAME", Qt::Key_F4);
        EXPECT_EQ(user.seen(), 1);
    }
    // Choosing Beta stores its key 2 and clears the address key through alsoCleared, and the
    // joined name shows the new company.
    EXPECT_EQ(query.value(QStringLiteral("CAR01_KEY1")).toInt(), 2);
    EXPECT_TRUE(query.value(QStringLiteral("CAR02_KEY1")).isNull());
    EXPECT_EQ(query.value(QStringLiteral("CAR01_NAME")).toString(), QStringLiteral("Beta"));

    {
        ModalWatch user(
            [&offered](QWidget *modal) { offered = offeredAndChoose(modal, "CAR02_ADRES", QStringLiteral("Mill")); });
        pressOn("CAR02_ADRES", Qt::Key_F2);
    }
    // Company 2's addresses are ordered by city, then by address, so Yard in Ruse comes before
    // Mill in Sofia; choosing Mill stores key 22 and shows its text.
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Yard"), QStringLiteral("Mill")}));
    EXPECT_EQ(query.value(QStringLiteral("CAR02_KEY1")).toInt(), 22);
    EXPECT_EQ(query.value(QStringLiteral("CAR02_ADRES")).toString(), QStringLiteral("Mill"));
}

TEST_F(LookupCellTest, WithoutACompanyTheAddressLookUpListsNothingAndChangesNothing)
{
    // The seed leaves truck 2 untouched; the test expects it to have no company, so the address
    // list comes back empty.
    ASSERT_TRUE(query.locate(QStringLiteral("GEN03_KEY"), 2));
    // Starts as true, so the check below passes only if the callback has read the button.
    bool okEnabled = true;
    ModalWatch user([&okEnabled](QWidget *modal) {
        okEnabled = qobject_cast<widgets::TAramaSecmeForm *>(modal)->OkcxButton()->isEnabled();
        offeredAndChoose(modal, "CAR02_ADRES", QString());
    });
    addresses->choose();
    EXPECT_EQ(user.seen(), 1);
    EXPECT_FALSE(okEnabled);
    // The Browse state and the null key show that cancelling an empty list neither started an edit
    // nor wrote anything.
    EXPECT_EQ(query.state(), db::DataSet::State::Browse);
    EXPECT_TRUE(query.value(QStringLiteral("CAR02_KEY1")).isNull());
}

TEST_F(LookupCellTest, WhatFollowsFromTheChoiceIsSavedWithIt)
{
    // A separate data set and grid without the address join, so this binding shows only the
    // company cell.
    db::DataSet trucks(context.IBTransaction);
    DataSetPreset::apply(trucks,
                         {"GEN03_CARS",
                          "GEN03_KEY",
                          {"GEN03_KEY", "SYS01_KEY", "CAR01_KEY1", "CAR02_KEY1", "GEN03_CAR_NO"},
                          "SELECT GEN03_CARS.*, CAR01_FIRMALAR.CAR01_NAME FROM GEN03_CARS\n"
                          "LEFT OUTER JOIN CAR01_FIRMALAR ON (GEN03_CARS.CAR01_KEY1 = CAR01_FIRMALAR.CAR01_KEY)\n"
                          "ORDER BY GEN03_KEY"},
                         context);
    std::unique_ptr<widgets::DataGrid> companies(GridPreset{.band = "Cars"}.make(trucks, nullptr));
    companies->bandedTableView()->addBandColumn(QStringLiteral("CAR01_NAME"));
    QVariantMap seenChoice;
    QVariant companyWhenSet;
    // alsoSet receives the row and the chosen row's fields; it records both and derives the
    // address key from the chosen company key.
    LookupCell *company = LookupCell::bind(
        companies.get(),
        {.column = "CAR01_NAME",
         .target = "CAR01_KEY1",
         .lookup = StandardLookups::company(),
         .alsoSet =
             [&](db::DataSet &row, const QVariantMap &chosen) {
                 seenChoice = chosen;
                 // Reading CAR01_KEY1 here shows whether the target was already written when
                 // alsoSet runs.
                 companyWhenSet = row.value(QStringLiteral("CAR01_KEY1"));
                 // For Beta, key 2 gives 2 * 10 + 2 = 22.
                 row.setValue(QStringLiteral("CAR02_KEY1"), chosen.value(QStringLiteral("CAR01_KEY")).toInt() * 10 + 2);
             }},
        context.IBTransaction);
    trucks.open();
    ASSERT_TRUE(trucks.locate(QStringLiteral("GEN03_KEY"), 3));
    {
        ModalWatch user([](QWidget *modal) { offeredAndChoose(modal, "CAR01_NAME", QStringLiteral("Beta")); });
        company->choose();
        EXPECT_EQ(user.seen(), 1);
    }
    // The chosen map holds the whole look-up row, including CAR01_KOD, which is not the target.
    EXPECT_EQ(seenChoice.value(QStringLiteral("CAR01_KOD")).toString(), QStringLiteral("B"));
    EXPECT_EQ(companyWhenSet.toInt(), 2);
    // Browse state, together with another station reading 2/22, shows that the choice and the
    // alsoSet change were stored together.
    EXPECT_EQ(trucks.state(), db::DataSet::State::Browse);
    EXPECT_EQ(otherStationReads(QStringLiteral("SELECT CAR01_KEY1 || '/' || CAR02_KEY1 FROM GEN03_CARS WHERE "
                                               "GEN03_KEY = 3"))
                  .toString(),
              QStringLiteral("2/22"));
}

} // namespace
