/*
 * Drives the company window, TCariTanimForm, through the server. Its upper grid shows companies,
 * and its lower grid shows the addresses of the current company. The tests check the grid layout,
 * the defaults and user stamps on new and edited companies, how addresses follow the company, and
 * how deletes are asked for and held. Saved results are read through a second connection. Later
 * deletes only reach the database with a following post on the company grid.
 */
#include "MasterDataFixture.h"

#include "masterdata/TCariTanimForm.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridBandedTableView.h"
#include "widgets/grid/GridHeader.h"
#include "widgets/grid/GridNavigator.h"

#include <QDate>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace masterdata::test {

namespace {

using widgets::GridNavigator;

class CompanyWindowTest : public MasterDataFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(open(true));
        window = showWindow<TCariTanimForm>();
    }
    db::DataSet &companies() { return window->CariTanimQuery; }
    db::DataSet &addresses() { return window->AdresIBQuery; }
    // Clicks the name cell of the row with this key, then asserts that the company data set really
    // moved there.
    void moveToCompany(int key)
    {
        clickCell(window->CariGrid, cellOf(window->CariGrid, "CAR01_KEY", key, "CAR01_NAME"));
        ASSERT_EQ(companies().value(QStringLiteral("CAR01_KEY")).toInt(), key);
    }
    // Lists the codes of the address rows the data set holds now, sorted so the checks do not
    // depend on row order.
    QStringList addressCodes()
    {
        QStringList codes;
        const int field = addresses().fieldIndex(QStringLiteral("CAR02_KOD"));
        for (int row = 0; row < addresses().recordCount(); ++row)
            codes << addresses().valueAt(row, field).toString();
        codes.sort();
        return codes;
    }

    std::unique_ptr<TCariTanimForm> window;
};

TEST_F(CompanyWindowTest, GridsFollowTheWindowsPattern)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Company"));
    widgets::GridBandedTableView *view = window->CariGrid->bandedTableView();
    EXPECT_EQ(view->bands(), QStringList{QStringLiteral("Company")});
    QStringList fields;
    for (widgets::GridColumn *column : view->columns())
        fields << column->fieldName();
    EXPECT_EQ(fields,
              (QStringList{"CAR01_KOD", "CAR01_NAME", "CAR01_VD", "CAR01_VD_NO", "CAR01_CR_DATE", "CAR01_UP_DATE",
                           "CAR01_PERSONS", "CAR01_TELS", "CAR01_FAXS", "CAR01_AKTIV", "SYS01_ADI", "SYS01_SOYADI",
                           "CAR01_TEXT1", "CAR01_TEXT2", "CAR01_VALUE1", "CAR01_VALUE2"}));
    // The active flag is edited as plain text, not through some other editor kind.
    EXPECT_EQ(view->column(QStringLiteral("CAR01_AKTIV"))->editorKind(), widgets::GridColumn::EditorKind::Text);
    EXPECT_TRUE(view->gridHeader()->filterRowVisible());
    EXPECT_TRUE(view->gridHeader()->newRowVisible());
    // The company grid asks before deleting; the address grid below does not.
    EXPECT_TRUE(window->CariGrid->navigator()->confirmDelete());

    widgets::GridBandedTableView *lower = window->AdresGrid->bandedTableView();
    // The band caption is "Adress", spelled as the window sets it.
    EXPECT_EQ(lower->bands(), QStringList{QStringLiteral("Adress")});
    fields.clear();
    for (widgets::GridColumn *column : lower->columns())
        fields << column->fieldName();
    EXPECT_EQ(fields, (QStringList{"CAR02_KOD", "CAR02_ADRES", "CAR02_PERSONS", "CAR02_CITY"}));
    EXPECT_FALSE(lower->gridHeader()->filterRowVisible());
    EXPECT_FALSE(lower->gridHeader()->newRowVisible());
    EXPECT_FALSE(lower->incrementalSearch());
    EXPECT_FALSE(window->AdresGrid->navigator()->confirmDelete());
    // Captions come from the dictionary.
    EXPECT_EQ(lower->column(QStringLiteral("CAR02_ADRES"))->caption(),
              read(QStringLiteral("SELECT SQL03_FLD_DISPLAY FROM SQL03_WIZARDFIELDS WHERE SQL03_FLD_NAME = "
                                  "'CAR02_ADRES'"))
                  .toString());
}

TEST_F(CompanyWindowTest, NewCompanyTakesItsCodeDatesAndFlagAndIsSavedForOtherStations)
{
    // Typing a letter into the new-row editor starts an insert. The new company gets key 101 and
    // code "CR" plus its key, CR101, both dates today and active flag Y.
    QTest::keyClick(window->CariGrid->bandedTableView()->gridHeader()->newRowEditor(), 'N');
    ASSERT_EQ(companies().state(), db::DataSet::State::Insert);
    EXPECT_EQ(companies().value(QStringLiteral("CAR01_KEY")).toInt(), 101);
    EXPECT_EQ(companies().value(QStringLiteral("CAR01_KOD")).toString(), QStringLiteral("CR101"));
    EXPECT_EQ(companies().value(QStringLiteral("CAR01_CR_DATE")).toDate(), QDate::currentDate());
    EXPECT_EQ(companies().value(QStringLiteral("CAR01_UP_DATE")).toDate(), QDate::currentDate());
    EXPECT_EQ(companies().value(QStringLiteral("CAR01_AKTIV")).toString(), QStringLiteral("Y"));
    // The typed letter starts the code; the operator makes it a code of its own.
    ASSERT_NO_FATAL_FAILURE(typeIntoCurrentCell(window->CariGrid, QStringLiteral("NOVA")));
    ASSERT_NO_FATAL_FAILURE(typeIntoCurrentCell(window->CariGrid, QStringLiteral("Nova Trans")));
    press(window->CariGrid, GridNavigator::Button::Post);
    ASSERT_EQ(companies().state(), db::DataSet::State::Browse);

    // The other station reads the columns joined with "/", which shows the post reached the
    // database and stamped the logged-in user's key.
    EXPECT_EQ(otherStationReads(QStringLiteral("SELECT CAR01_KOD, CAR01_NAME, CAR01_AKTIV, "
                                               "SYS01_KEY FROM CAR01_FIRMALAR WHERE CAR01_KEY = 101"))
                  .toString(),
              QStringLiteral("NOVA/Nova Trans/Y/%1").arg(context.userKey().toInt()));
    EXPECT_EQ(
        otherStationReads(QStringLiteral("SELECT CAR01_CR_DATE FROM CAR01_FIRMALAR WHERE CAR01_KEY = 101")).toDate(),
        QDate::currentDate());
    // After a new company is saved, LastRecordInsert holds its key, 101.
    EXPECT_EQ(window->LastRecordInsert().toInt(), 101);
    // The joined name of the saving user shows after the save.
    EXPECT_EQ(
        companies().value(QStringLiteral("SYS01_ADI")),
        read(QStringLiteral("SELECT SYS01_ADI FROM SYS01_USERS WHERE SYS01_KEY = ") + context.userKey().toString()));
}

TEST_F(CompanyWindowTest, SavingAnEditStampsUserAndUpdateDateAndKeepsTheRest)
{
    ASSERT_NO_FATAL_FAILURE(moveToCompany(1));
    // Company 1 was seeded with user 77, whose first name is Zed.
    EXPECT_EQ(companies().value(QStringLiteral("SYS01_ADI")).toString(), QStringLiteral("Zed"));
    press(window->CariGrid, GridNavigator::Button::Edit);
    clickCell(window->CariGrid, cellOf(window->CariGrid, "CAR01_KEY", 1, "CAR01_TELS"));
    ASSERT_NO_FATAL_FAILURE(typeIntoCurrentCell(window->CariGrid, QStringLiteral("0888 123")));
    press(window->CariGrid, GridNavigator::Button::Post);
    ASSERT_EQ(companies().state(), db::DataSet::State::Browse);

    // The edit stamps the current user. SQL01_KEY 5 and the creation date are kept.
    EXPECT_EQ(otherStationReads(QStringLiteral("SELECT CAR01_TELS, SYS01_KEY, SQL01_KEY, "
                                               "CAR01_CR_DATE FROM CAR01_FIRMALAR WHERE CAR01_KEY = 1"))
                  .toString(),
              QStringLiteral("0888 123/%1/5/2020-01-02").arg(context.userKey().toInt()));
    EXPECT_EQ(
        otherStationReads(QStringLiteral("SELECT CAR01_UP_DATE FROM CAR01_FIRMALAR WHERE CAR01_KEY = 1")).toDate(),
        QDate::currentDate());
    // The joined user name is refreshed after the save, so it no longer shows the seeded user.
    EXPECT_NE(companies().value(QStringLiteral("SYS01_ADI")).toString(), QStringLiteral("Zed"));
    // An edit is no new row for a caller.
    EXPECT_EQ(window->LastRecordInsert(), QVariant());
}

TEST_F(CompanyWindowTest, AddressesFollowTheCompanyAndANewOneBelongsToIt)
{
    ASSERT_NO_FATAL_FAILURE(moveToCompany(1));
    EXPECT_EQ(addressCodes(), (QStringList{"AD1", "AD2"}));
    ASSERT_NO_FATAL_FAILURE(moveToCompany(2));
    EXPECT_EQ(addressCodes(), QStringList{"AD3"});

    // An inserted address takes the current company's key, 2, and code "AD" plus its own key,
    // AD101.
    press(window->AdresGrid, GridNavigator::Button::Insert);
    ASSERT_EQ(addresses().state(), db::DataSet::State::Insert);
    EXPECT_EQ(addresses().value(QStringLiteral("CAR01_KEY")).toInt(), 2);
    EXPECT_EQ(addresses().value(QStringLiteral("CAR02_KOD")).toString(), QStringLiteral("AD101"));
    clickCell(window->AdresGrid, cellOf(window->AdresGrid, "CAR02_KEY", 101, "CAR02_ADRES"));
    ASSERT_NO_FATAL_FAILURE(typeIntoCurrentCell(window->AdresGrid, QStringLiteral("Harbour 7")));
    press(window->AdresGrid, GridNavigator::Button::Post);
    ASSERT_EQ(addresses().state(), db::DataSet::State::Browse);
    // An address is not stamped with its user.
    EXPECT_EQ(otherStationReads(QStringLiteral("SELECT CAR01_KEY, CAR02_KOD, CAR02_ADRES, "
                                               "SYS01_KEY FROM CAR02_ADRESLER WHERE CAR02_KEY = 101"))
                  .toString(),
              QStringLiteral("2/AD101/Harbour 7/null"));

    // Moving between the companies shows the new address stays with company 2 and does not appear
    // under company 1.
    ASSERT_NO_FATAL_FAILURE(moveToCompany(1));
    EXPECT_EQ(addressCodes(), (QStringList{"AD1", "AD2"}));
    ASSERT_NO_FATAL_FAILURE(moveToCompany(2));
    EXPECT_EQ(addressCodes(), (QStringList{"AD101", "AD3"}));
}

TEST_F(CompanyWindowTest, CompanyDeleteAsksAddressDeleteDoesNotAndBothWaitForTheNextPost)
{
    ASSERT_NO_FATAL_FAILURE(moveToCompany(3));
    // Builds a handler that clicks the given button in the message box. The handler fails if the
    // modal window is not a QMessageBox.
    const auto clickAnswer = [](QMessageBox::StandardButton answer) {
        return [answer](QWidget *box) {
            ASSERT_NE(qobject_cast<QMessageBox *>(box), nullptr) << box->metaObject()->className();
            qobject_cast<QMessageBox *>(box)->button(answer)->click();
        };
    };
    // Answering No keeps company 3 in the data set.
    operatorAnswers.expect({clickAnswer(QMessageBox::No)});
    press(window->CariGrid, GridNavigator::Button::Delete);
    EXPECT_TRUE(operatorAnswers.done());
    EXPECT_TRUE(companies().locate(QStringLiteral("CAR01_KEY"), 3));

    operatorAnswers.expect({clickAnswer(QMessageBox::Yes)});
    press(window->CariGrid, GridNavigator::Button::Delete);
    EXPECT_TRUE(operatorAnswers.done());
    EXPECT_FALSE(companies().locate(QStringLiteral("CAR01_KEY"), 3));

    ASSERT_NO_FATAL_FAILURE(moveToCompany(1));
    ASSERT_TRUE(addresses().locate(QStringLiteral("CAR02_KEY"), 2));
    // No answers are queued, and the empty titles list confirms that the address delete showed no
    // dialog.
    operatorAnswers.expect({});
    press(window->AdresGrid, GridNavigator::Button::Delete);
    EXPECT_TRUE(operatorAnswers.titles().isEmpty());
    EXPECT_EQ(addressCodes(), QStringList{"AD1"});

    // The sum counts company 3 and address 2 in the database. It reads 2 while both deletes are
    // only held by the window.
    const QString bothDeleted = QStringLiteral("SELECT (SELECT COUNT(*) FROM CAR01_FIRMALAR WHERE CAR01_KEY = 3) + "
                                               "(SELECT COUNT(*) FROM CAR02_ADRESLER WHERE CAR02_KEY = 2) FROM "
                                               "RDB$DATABASE");
    EXPECT_EQ(otherStationReads(bothDeleted).toInt(), 2);
    // An edit and post on the company grid writes both held deletes, so the count falls to 0.
    press(window->CariGrid, GridNavigator::Button::Edit);
    press(window->CariGrid, GridNavigator::Button::Post);
    EXPECT_EQ(otherStationReads(bothDeleted).toInt(), 0);
}

} // namespace

} // namespace masterdata::test
