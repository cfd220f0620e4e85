/*
 * Checks that two stations on the same server, each holding an unsaved new invoice, get separate
 * keys and numbers when they save. A second application context logs in as MASTER and opens its
 * own invoice window beside the fixture's window. Both start an invoice before either posts, then
 * the second station posts first. The test reads the saved rows from another connection to confirm
 * each key carries the matching number.
 */
#include "InvoiceFixture.h"

#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridBandedTableView.h"
#include "widgets/grid/GridHeader.h"

#include <QLineEdit>

namespace invoicing::test {

namespace {

using widgets::GridNavigator;

// Opens the database through the server, since the two stations must share one server-side
// database and its generators.
class TwoStationsTest : public InvoiceFixture
{
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(open(true)); }
};

// Two stations on one server start a new invoice each before either saves: the keys are
// drawn when they save, so each gets its own key and the number that goes with it.
TEST_F(TwoStationsTest, InvoicesStartedAtOnceGetDistinctKeysAndNumbers)
{
    // The second station has its own context, connection and login, so it shares nothing with the
    // fixture's window except the database.
    context::AppContext otherContext;
    otherContext.setConnection(database->connectionParams(true));
    otherContext.IBDatabase.open();
    otherContext.UserIBQuery.open();
    ASSERT_TRUE(otherContext.UserIBQuery.locate(QStringLiteral("SYS01_KULLANICI_ADI"), QStringLiteral("MASTER")));
    ASSERT_TRUE(otherContext.logIn(support::TestDatabase::masterPassword()));

    showInvoices();
    TInvoicetTanimForm other(otherContext);
    other.resize(1000, 600);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));

    ASSERT_NO_FATAL_FAILURE(startInvoice());
    ASSERT_NO_FATAL_FAILURE(startInvoiceIn(other));
    // Only the fixture's query is checked here; startInvoiceIn raises its own fatal failures for
    // the other window.
    ASSERT_EQ(invoices().state(), db::DataSet::State::Insert);

    // The other station posts first, so it is expected to draw key 1 and the fixture's window key
    // 2; swapping these two lines would swap the expected keys below.
    press(other.InvoiceGrid, GridNavigator::Button::Post);
    press(window->InvoiceGrid, GridNavigator::Button::Post);
    ASSERT_EQ(other.InvoiceIBQuery.state(), db::DataSet::State::Browse);
    ASSERT_EQ(invoices().state(), db::DataSet::State::Browse);

    EXPECT_EQ(other.InvoiceIBQuery.value(QStringLiteral("INV01_KEY")).toInt(), 1);
    EXPECT_EQ(invoices().value(QStringLiteral("INV01_KEY")).toInt(), 2);
    // LIST joins each row as key=number in key order, so "1=1,2=2" shows both rows were saved and
    // each number equals its key.
    EXPECT_EQ(otherStationReads(QStringLiteral("SELECT LIST(INV01_KEY || '=' || INV01_NO, ',') FROM "
                                               "(SELECT INV01_KEY, INV01_NO FROM INV01_INVOICE ORDER BY INV01_KEY)"))
                  .toString(),
              QStringLiteral("1=1,2=2"));
    other.close();
}

} // namespace

} // namespace invoicing::test
