/*
 * Checks the invoice window as the operator meets it: the layout of both grids and of the buttons,
 * captions read from the field dictionary, how a saved invoice gets its key and number, how a
 * company brings in an address, how a line is priced, which lines are refused, and what a user who
 * is not master sees. SetUp only opens the database, and each test calls showInvoices itself. Any
 * dictionary or data change a test makes before that call is therefore seen by the new window.
 * fieldsOf lists a grid's columns by field name in view order.
 */
#include "InvoiceFixture.h"

#include "db/Statement.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridBandedTableView.h"
#include "widgets/grid/GridColumn.h"
#include "widgets/grid/GridHeader.h"
#include "widgets/grid/GridModel.h"

#include <QDate>
#include <QFontMetrics>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>

namespace invoicing::test {

namespace {

using widgets::GridColumn;
using widgets::GridNavigator;

QStringList fieldsOf(widgets::DataGrid *grid)
{
    QStringList fields;
    for (GridColumn *column : grid->bandedTableView()->columns())
        fields << column->fieldName();
    return fields;
}

class InvoiceWindowTest : public InvoiceFixture
{
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(open()); }
};

TEST_F(InvoiceWindowTest, GridsAndButtonsAreLaidOutAsDesigned)
{
    showInvoices();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Invoice 1.2"));
    widgets::GridBandedTableView *upper = window->InvoiceGrid->bandedTableView();
    EXPECT_EQ(upper->bands(), QStringList{QStringLiteral("Invoice")});
    // These are the upper grid's columns in order, with the key last.
    EXPECT_EQ(fieldsOf(window->InvoiceGrid),
              (QStringList{"INV01_NO", "CAR01_KOD", "CAR01_NAME", "CAR02_ADRES", "CAR02_CITY", "INV01_VALUE1",
                           "INV01_VALUE2", "INV01_VALUE3", "INV01_TEXT1", "INV01_TEXT2", "INV01_TEXT3", "INV01_NOT",
                           "SYS01_ADI", "INV01_AKTIV", "INV01_KEY"}));
    // Only the upper grid has a new-item row; new lines come from the navigator's Insert button
    // instead.
    EXPECT_TRUE(upper->gridHeader()->newRowVisible());
    EXPECT_FALSE(upper->gridHeader()->filterRowVisible());
    EXPECT_TRUE(upper->incrementalSearch());
    EXPECT_TRUE(window->InvoiceGrid->navigator()->isButtonVisible(GridNavigator::Button::Filter));
    const GridColumn *key = upper->column(QStringLiteral("INV01_KEY"));
    // The key can be neither edited nor focused, since it is drawn when the invoice is saved.
    EXPECT_TRUE(key->isReadOnly());
    EXPECT_FALSE(key->isFocusable());
    EXPECT_EQ(upper->column(QStringLiteral("INV01_AKTIV"))->editorKind(), GridColumn::EditorKind::CheckBox);

    widgets::GridBandedTableView *lower = window->InvoiceIOGrid->bandedTableView();
    EXPECT_EQ(lower->bands(), QStringList{QStringLiteral("Materials")});
    EXPECT_EQ(
        fieldsOf(window->InvoiceIOGrid),
        (QStringList{"INV02_IO", "MAL01_KOD", "MAL01_NAME", "INV02_BRUT_WEIGHT", "INV02_NET_WEIGHT", "INV02_PRICE",
                     "INV02_PRICE_TYPE", "INV02_PARTIAL_NO", "INV02_VALUE1", "INV02_VALUE2", "INV02_VALUE3",
                     "INV02_TEXT1", "INV02_TEXT2", "INV02_TEXT3", "INV02_DATE1", "INV02_DATE2", "INV02_DATE3"}));
    // A line's INV02_IO is chosen among -1, 0 and 1.
    EXPECT_EQ(lower->column(QStringLiteral("INV02_IO"))->items(), (QStringList{"-1", "0", "1"}));
    EXPECT_FALSE(lower->gridHeader()->newRowVisible());
    EXPECT_FALSE(lower->incrementalSearch());
    EXPECT_FALSE(window->InvoiceIOGrid->navigator()->isButtonVisible(GridNavigator::Button::Filter));

    // Each look-up column has exactly one button, opened with F2, which is what chooseWithF2
    // relies on.
    for (const auto &[grid, column] :
         {std::pair{window->InvoiceGrid, "CAR01_KOD"}, std::pair{window->InvoiceGrid, "CAR01_NAME"},
          std::pair{window->InvoiceGrid, "CAR02_ADRES"}, std::pair{window->InvoiceGrid, "CAR02_CITY"},
          std::pair{window->InvoiceIOGrid, "MAL01_KOD"}, std::pair{window->InvoiceIOGrid, "MAL01_NAME"}}) {
        SCOPED_TRACE(column);
        const GridColumn *cell = grid->bandedTableView()->column(QString::fromLatin1(column));
        EXPECT_EQ(cell->buttons().size(), 1);
        EXPECT_TRUE(cell->isButtonKey(Qt::Key_F2));
    }
    EXPECT_EQ(window->cxPrintButton->text(), QStringLiteral("Принт"));
    EXPECT_EQ(window->cxCounterButton->text(), QStringLiteral("Фактура  Номер"));
    EXPECT_EQ(window->cxLayoutButton->text(), QStringLiteral("Запиши Настроики"));
    // Both buttons show for the logged-in master; the last test checks that they are hidden from
    // another user.
    EXPECT_TRUE(window->cxCounterButton->isVisible());
    EXPECT_TRUE(window->cxLayoutButton->isVisible());
    // Opening starts no invoice.
    EXPECT_EQ(invoices().state(), db::DataSet::State::Browse);
    EXPECT_EQ(lines().state(), db::DataSet::State::Browse);
}

TEST_F(InvoiceWindowTest, CaptionsComeFromTheDictionaryAndFitTheirColumns)
{
    // The dictionary is changed before the window opens, so the window's captions must be read
    // when it is built.
    db::Statement::executeImmediate(context.IBTransaction,
                                    QStringLiteral("UPDATE SQL03_WIZARDFIELDS SET SQL03_FLD_DISPLAY = "
                                                   "'Номер на частична доставка' WHERE SQL03_FLD_NAME = "
                                                   "'INV02_PARTIAL_NO'"));
    showInvoices();
    EXPECT_EQ(window->InvoiceIOGrid->bandedTableView()->column(QStringLiteral("INV02_PARTIAL_NO"))->caption(),
              QStringLiteral("Номер на частична доставка"));
    for (widgets::DataGrid *grid : {window->InvoiceGrid, window->InvoiceIOGrid}) {
        const QFontMetrics metrics(grid->bandedTableView()->gridHeader()->font());
        for (const GridColumn *column : grid->bandedTableView()->columns()) {
            SCOPED_TRACE(column->fieldName().toStdString());
            EXPECT_TRUE(column->hasCaption());
            // Every column is wider than its caption in the header's font, so no caption is cut
            // off.
            EXPECT_GT(column->width(), metrics.horizontalAdvance(column->caption()));
        }
    }
    // A designed width wider than its caption stays.
    EXPECT_EQ(window->InvoiceGrid->bandedTableView()->column(QStringLiteral("INV01_NOT"))->width(), 230);
}

TEST_F(InvoiceWindowTest, ASavedInvoiceIsNumberedByItsKeyUnlessANumberWasTyped)
{
    showInvoices();
    ASSERT_NO_FATAL_FAILURE(startInvoice());
    // The key is drawn when the invoice is saved, not when it is started.
    EXPECT_TRUE(invoices().value(QStringLiteral("INV01_KEY")).isNull());
    // A new invoice starts active, with today as both its creation and its update date.
    EXPECT_EQ(invoices().value(QStringLiteral("INV01_AKTIV")).toString(), QStringLiteral("Y"));
    EXPECT_EQ(invoices().value(QStringLiteral("INV01_CR_DATE")).toDate(), QDate::currentDate());
    EXPECT_EQ(invoices().value(QStringLiteral("INV01_UP_DATE")).toDate(), QDate::currentDate());
    press(window->InvoiceGrid, GridNavigator::Button::Post);
    ASSERT_EQ(invoices().state(), db::DataSet::State::Browse);
    // The first key is 1 and the number copies it. SYS01_KEY records the logged-in user.
    EXPECT_EQ(read(QStringLiteral("SELECT INV01_KEY, INV01_NO, INV01_AKTIV, SYS01_KEY FROM INV01_INVOICE")).toString(),
              QStringLiteral("1/1/Y/%1").arg(context.userKey().toInt()));

    ASSERT_NO_FATAL_FAILURE(startInvoice());
    // A typed number is kept, while the key still comes from the generator.
    ASSERT_NO_FATAL_FAILURE(typeInto(window->InvoiceGrid, "INV01_NO", QStringLiteral("A-17")));
    press(window->InvoiceGrid, GridNavigator::Button::Post);
    EXPECT_EQ(read(QStringLiteral("SELECT INV01_KEY, INV01_NO FROM INV01_INVOICE WHERE INV01_KEY = 2")).toString(),
              QStringLiteral("2/A-17"));
    // The other station sees both invoices without a commit in the test, so saving an invoice is
    // committed at once, unlike a delete.
    EXPECT_EQ(otherStationReads(QStringLiteral("SELECT COUNT(*) FROM INV01_INVOICE")).toInt(), 2);
}

TEST_F(InvoiceWindowTest, ACompanyBringsItsFirstAddressOrNoneAndAnAddressIsChosenAmongItsOwn)
{
    // Company 4 has no addresses; it is used in the last step.
    db::Statement::executeImmediate(context.IBTransaction,
                                    QStringLiteral("INSERT INTO CAR01_FIRMALAR (CAR01_KEY, CAR01_KOD, CAR01_NAME, "
                                                   "CAR01_AKTIV) VALUES (4, 'CR4', 'Delta OOD', 'Y')"));
    showInvoices();
    ASSERT_NO_FATAL_FAILURE(startInvoice());
    ASSERT_NO_FATAL_FAILURE(chooseWithF2(window->InvoiceGrid, "CAR01_NAME", "CAR01_NAME", QStringLiteral("Agro Ltd")));
    // Choosing the company saves the invoice, which ends the insert.
    ASSERT_EQ(invoices().state(), db::DataSet::State::Browse);
    EXPECT_EQ(invoices().value(QStringLiteral("CAR01_KOD")).toString(), QStringLiteral("CR1"));
    const int address = invoices().value(QStringLiteral("CAR02_KEY")).toInt();
    // Either of company 1's two addresses may be brought in, so the test accepts both.
    EXPECT_TRUE(address == 1 || address == 2) << address;
    EXPECT_FALSE(invoices().value(QStringLiteral("CAR02_ADRES")).isNull());

    widgets::GridBandedTableView *view = window->InvoiceGrid->bandedTableView();
    // Moves to the city column of the same row, where F2 opens the address look-up.
    view->setCurrentIndex(view->gridModel()->index(view->currentIndex().row(),
                                                   view->gridModel()->columnOfField(QStringLiteral("CAR02_CITY"))));
    QStringList offeredAddresses;
    operatorAnswers.expect({[&offeredAddresses](QWidget *lookup) {
        offeredAddresses = offered(lookup, "CAR02_ADRES");
        choose(lookup, "CAR02_ADRES", QStringLiteral("Gate 2"));
    }});
    QTest::keyClick(view, Qt::Key_F2);
    EXPECT_TRUE(operatorAnswers.done());
    // Only company 1's addresses are offered, in this order.
    EXPECT_EQ(offeredAddresses, (QStringList{"Gate 2", "Gate 1"}));
    // The choice is saved at once: company 1 with address 2, whose city is Plovdiv.
    EXPECT_EQ(read(QStringLiteral("SELECT CAR01_KEY, CAR02_KEY FROM INV01_INVOICE")).toString(), QStringLiteral("1/2"));
    EXPECT_EQ(invoices().value(QStringLiteral("CAR02_CITY")).toString(), QStringLiteral("Plovdiv"));

    ASSERT_NO_FATAL_FAILURE(chooseWithF2(window->InvoiceGrid, "CAR01_KOD", "CAR01_NAME", QStringLiteral("Delta OOD")));
    // Choosing a company that has no addresses clears the address. Here the company is chosen from
    // the code column, whose look-up is still answered by name.
    EXPECT_EQ(read(QStringLiteral("SELECT CAR01_KEY, CAR02_KEY FROM INV01_INVOICE")).toString(),
              QStringLiteral("4/null"));
    EXPECT_TRUE(invoices().value(QStringLiteral("CAR02_ADRES")).isNull());
    EXPECT_EQ(invoices().value(QStringLiteral("CAR01_NAME")).toString(), QStringLiteral("Delta OOD"));
}

TEST_F(InvoiceWindowTest, ALineIsPricedFromTheCompanysListElseTheMaterialAndKeepsAPriceItHas)
{
    db::Transaction &tr = context.IBTransaction;
    // Invoice 1 has company 1 and invoice 2 has none. Neither is committed; both stay in the
    // window's transaction.
    for (const char *sql : {"INSERT INTO INV01_INVOICE (INV01_KEY, INV01_NO, CAR01_KEY) VALUES (1, '1', 1)",
                            "INSERT INTO INV01_INVOICE (INV01_KEY, INV01_NO) VALUES (2, '2')"})
        db::Statement::executeImmediate(tr, QString::fromLatin1(sql));
    showInvoices();

    ASSERT_NO_FATAL_FAILURE(moveToInvoice(1));
    // SAND on company 1's invoice is priced at 11.5, not at the 10 that invoice 2, which has no
    // company, gets below.
    ASSERT_NO_FATAL_FAILURE(addLine(QStringLiteral("SAND"), 1000));
    ASSERT_NO_FATAL_FAILURE(addLine(QStringLiteral("GRAVEL"), 500));
    // A price typed before the material is chosen stays.
    press(window->InvoiceIOGrid, GridNavigator::Button::Insert);
    ASSERT_NO_FATAL_FAILURE(typeInto(window->InvoiceIOGrid, "INV02_PRICE", QStringLiteral("9")));
    ASSERT_NO_FATAL_FAILURE(chooseWithF2(window->InvoiceIOGrid, "MAL01_KOD", "MAL01_NAME", QStringLiteral("SAND")));
    EXPECT_EQ(lineRows(), (QStringList{"SAND:11.5", "GRAVEL:20", "SAND:9"}));
    // All three lines are stored under invoice 1, and the lowest INV02_IO among them is -1.
    EXPECT_EQ(read(QStringLiteral("SELECT COUNT(*), MIN(INV01_KEY), MAX(INV01_KEY), MIN(INV02_IO) "
                                  "FROM INV02_IO_RECORDS"))
                  .toString(),
              QStringLiteral("3/1/1/-1"));

    // Without a company the invoice prices by the material alone.
    ASSERT_NO_FATAL_FAILURE(moveToInvoice(2));
    EXPECT_TRUE(lineRows().isEmpty());
    ASSERT_NO_FATAL_FAILURE(addLine(QStringLiteral("SAND"), 10));
    EXPECT_EQ(lineRows(), QStringList{"SAND:10"});

    // Coming back to invoice 1 shows its three lines again, each with its price.
    ASSERT_NO_FATAL_FAILURE(moveToInvoice(1));
    EXPECT_EQ(lineRows(), (QStringList{"SAND:11.5", "GRAVEL:20", "SAND:9"}));
}

TEST_F(InvoiceWindowTest, LinesAreRefusedUnderAnUnsavedInvoiceOrWithoutAMaterial)
{
    db::Statement::executeImmediate(context.IBTransaction,
                                    QStringLiteral("INSERT INTO INV01_INVOICE (INV01_KEY, INV01_NO) VALUES (1, '1')"));
    showInvoices();
    const QString saveFirst = QStringLiteral("Save the invoice before adding lines to it.");

    ASSERT_NO_FATAL_FAILURE(startInvoice());
    {
        Messages messages;
        // Inserting a line under an invoice that is still in insert is refused with a message.
        press(window->InvoiceIOGrid, GridNavigator::Button::Insert);
        EXPECT_EQ(messages.texts(), QStringList{saveFirst});
    }
    EXPECT_FALSE(lines().isEditing());

    // Cancel drops the unsaved invoice, so the window can move to invoice 1.
    press(window->InvoiceGrid, GridNavigator::Button::Cancel);
    ASSERT_NO_FATAL_FAILURE(moveToInvoice(1));
    press(window->InvoiceIOGrid, GridNavigator::Button::Insert);
    ASSERT_EQ(lines().state(), db::DataSet::State::Insert);
    ASSERT_NO_FATAL_FAILURE(typeInto(window->InvoiceIOGrid, "INV02_PRICE", QStringLiteral("9")));
    {
        Messages messages;
        press(window->InvoiceIOGrid, GridNavigator::Button::Post);
        // The short wait lets the message appear before its texts are read.
        QTest::qWait(50);
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Choose the line's material before saving it.")});
    }
    // The refused line stays in insert, and nothing reaches the table.
    EXPECT_EQ(lines().state(), db::DataSet::State::Insert);
    EXPECT_EQ(read(QStringLiteral("SELECT COUNT(*) FROM INV02_IO_RECORDS")).toInt(), 0);
}

TEST_F(InvoiceWindowTest, AUserWhoIsNotMasterSeesTodaysInvoicesInTheLayoutAMasterStored)
{
    QTemporaryDir home;
    // User-scope settings in both formats are pointed at an empty temporary directory, so the
    // layout the master stores lands there and nothing stored earlier is read.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.path());
    db::Transaction &tr = context.IBTransaction;
    // The invoices are dated yesterday, today and tomorrow, and the one line belongs to today's
    // invoice.
    for (const char *sql :
         {"INSERT INTO INV01_INVOICE (INV01_KEY, INV01_NO, INV01_CR_DATE) VALUES (1, 'old', CURRENT_DATE - 1)",
          "INSERT INTO INV01_INVOICE (INV01_KEY, INV01_NO, INV01_CR_DATE) VALUES (2, 'today', CURRENT_DATE)",
          "INSERT INTO INV01_INVOICE (INV01_KEY, INV01_NO, INV01_CR_DATE) VALUES (3, 'later', CURRENT_DATE + 1)",
          "INSERT INTO INV02_IO_RECORDS (INV02_KEY, INV01_KEY, MAL01_KEY, INV02_PRICE) VALUES (1, 2, 1, 5)"})
        db::Statement::executeImmediate(tr, QString::fromLatin1(sql));
    tr.commitRetaining();

    const auto numbers = [this] {
        QStringList seen;
        // fetchAll runs first, so recordCount covers every row and not only those fetched so far.
        invoices().fetchAll();
        for (int row = 0; row < invoices().recordCount(); ++row)
            seen << invoices().valueAt(row, invoices().fieldIndex(QStringLiteral("INV01_NO"))).toString();
        return seen;
    };
    showInvoices();
    // The master sees all three invoices.
    EXPECT_EQ(numbers(), (QStringList{"old", "today", "later"}));
    window->InvoiceGrid->bandedTableView()->column(QStringLiteral("INV01_TEXT1"))->setVisible(false);
    window->InvoiceIOGrid->bandedTableView()->column(QStringLiteral("INV02_TEXT2"))->setVisible(false);
    // The layout button stores the grids' column settings. Resetting the window closes it before
    // the next user opens a new one.
    QTest::mouseClick(window->cxLayoutButton, Qt::LeftButton);
    window.reset();

    // ZED logs in with an empty entry.
    ASSERT_NO_FATAL_FAILURE(logInAs(QStringLiteral("ZED"), QString()));
    showInvoices();
    // Only the invoice created today is listed, and its line is the one shown.
    EXPECT_EQ(numbers(), QStringList{"today"});
    EXPECT_EQ(lineRows(), QStringList{"SAND:5"});
    EXPECT_FALSE(window->cxCounterButton->isVisible());
    EXPECT_FALSE(window->cxLayoutButton->isVisible());
    EXPECT_TRUE(window->cxPrintButton->isVisible());
    // The master's stored layout applies: the columns hidden before storing stay hidden, and the
    // others stay visible.
    EXPECT_FALSE(window->InvoiceGrid->bandedTableView()->column(QStringLiteral("INV01_TEXT1"))->isVisible());
    EXPECT_FALSE(window->InvoiceIOGrid->bandedTableView()->column(QStringLiteral("INV02_TEXT2"))->isVisible());
    EXPECT_TRUE(window->InvoiceGrid->bandedTableView()->column(QStringLiteral("INV01_TEXT2"))->isVisible());
}

} // namespace

} // namespace invoicing::test
