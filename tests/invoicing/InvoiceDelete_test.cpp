/*
 * Checks deleting an invoice from the invoice window. The operator's answer to the grid's question
 * decides whether the invoice and its lines go, the delete reaches other stations only after a
 * commit, and a refusal by the server keeps both. SetUp commits two invoices with two lines each.
 * countsOf builds a query for one invoice's "invoices/lines" counts, and deleteInvoiceAnswering
 * presses delete, answers the first box that offers the wanted button and gathers the texts of any
 * later windows. Counts are read both through the window's own transaction and as another station
 * sees them.
 */
#include "InvoiceFixture.h"

#include "db/Statement.h"
#include "db/Transaction.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridNavigator.h"
#include "widgets/grid/GridTexts.h"

#include <QMessageBox>
#include <QPushButton>

namespace invoicing::test {

namespace {

using widgets::GridNavigator;

// Invoices 1 and 2, each with two lines, committed; another station reads through the server.
class InvoiceDeleteTest : public InvoiceFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(open(true));
        db::Transaction &tr = context.IBTransaction;
        for (const char *sql : {
                 "INSERT INTO INV01_INVOICE (INV01_KEY, INV01_NO, CAR01_KEY) VALUES (1, '1', 1)",
                 "INSERT INTO INV01_INVOICE (INV01_KEY, INV01_NO, CAR01_KEY) VALUES (2, '2', 2)",
                 "INSERT INTO INV02_IO_RECORDS (INV02_KEY, INV01_KEY, MAL01_KEY, INV02_IO) VALUES (1, 1, 1, -1)",
                 "INSERT INTO INV02_IO_RECORDS (INV02_KEY, INV01_KEY, MAL01_KEY, INV02_IO) VALUES (2, 1, 2, -1)",
                 "INSERT INTO INV02_IO_RECORDS (INV02_KEY, INV01_KEY, MAL01_KEY, INV02_IO) VALUES (3, 2, 1, -1)",
                 "INSERT INTO INV02_IO_RECORDS (INV02_KEY, INV01_KEY, MAL01_KEY, INV02_IO) VALUES (4, 2, 2, -1)",
             })
            db::Statement::executeImmediate(tr, QString::fromLatin1(sql));
        // The commit makes the seed visible to the other station before any test changes it.
        tr.commitRetaining();
    }

    // Invoices and lines of the invoice, "invoices/lines", as a query of the given reader.
    static QString countsOf(int key)
    {
        // Both sub-selects run over the one-row RDB$DATABASE, so the query gives a single row,
        // such as "1/2" for a seeded invoice and "0/0" once it is gone.
        return QStringLiteral("SELECT (SELECT COUNT(*) FROM INV01_INVOICE WHERE INV01_KEY = %1), "
                              "(SELECT COUNT(*) FROM INV02_IO_RECORDS WHERE INV01_KEY = %1) FROM RDB$DATABASE")
            .arg(key);
    }

    // Presses the invoice grid's delete and answers its question; the texts of the windows
    // that follow, as many as expected, are collected.
    QStringList deleteInvoiceAnswering(QMessageBox::StandardButton answer, int windowsAfter = 0)
    {
        QStringList question;
        QStringList others;
        ModalWatch watch([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            // Only the first box that has the answer button counts as the question. A later box,
            // such as an error, goes to others even if it offers the same button.
            if (box && box->button(answer) && question.isEmpty()) {
                question << box->text();
                box->button(answer)->click();
                return;
            }
            others << (box ? box->text() : modal->windowTitle());
            modal->close();
        });
        press(window->InvoiceGrid, GridNavigator::Button::Delete);
        // Later windows may appear after the press returns, so this waits until the expected
        // number has arrived. With the default of 0 the wait ends at once.
        EXPECT_TRUE(waitFor([&] { return others.size() >= windowsAfter; }));
        // The question every grid asks before a delete.
        EXPECT_EQ(question, QStringList{widgets::gridText(QStringLiteral("Delete record?"))});
        return others;
    }
};

TEST_F(InvoiceDeleteTest, AnInvoiceGoesWithItsLinesOnlyWhenTheOperatorSaysYes)
{
    showInvoices();
    ASSERT_NO_FATAL_FAILURE(moveToInvoice(1));
    ASSERT_EQ(lineRows().size(), 2);

    // Answering No brings no other window and changes nothing.
    EXPECT_TRUE(deleteInvoiceAnswering(QMessageBox::No).isEmpty());
    EXPECT_TRUE(invoices().locate(QStringLiteral("INV01_KEY"), 1));
    EXPECT_EQ(read(countsOf(1)).toString(), QStringLiteral("1/2"));

    ASSERT_NO_FATAL_FAILURE(moveToInvoice(1));
    // Answering Yes removes the invoice from the grid, and its lines go with it in the same
    // transaction.
    EXPECT_TRUE(deleteInvoiceAnswering(QMessageBox::Yes).isEmpty());
    EXPECT_FALSE(invoices().locate(QStringLiteral("INV01_KEY"), 1));
    EXPECT_EQ(read(countsOf(1)).toString(), QStringLiteral("0/0"));
    // Like every delete of this window, it waits for the next commit; the other invoice stays whole.
    EXPECT_EQ(otherStationReads(countsOf(1)).toString(), QStringLiteral("1/2"));
    context.IBTransaction.commitRetaining();
    EXPECT_EQ(otherStationReads(countsOf(1)).toString(), QStringLiteral("0/0"));
    EXPECT_EQ(otherStationReads(countsOf(2)).toString(), QStringLiteral("1/2"));
}

TEST_F(InvoiceDeleteTest, AnInvoiceTheServerRefusesToDeleteKeepsItsLines)
{
    db::Transaction &tr = context.IBTransaction;
    // The exception and the trigger make the server refuse a delete of invoice 2 only. They are
    // committed before the window opens.
    db::Statement::executeImmediate(tr, QStringLiteral("CREATE EXCEPTION INVOICE_KEPT 'Invoice 2 is kept'"));
    db::Statement::executeImmediate(tr,
                                    QStringLiteral("CREATE TRIGGER INV01_KEEP_TWO FOR INV01_INVOICE BEFORE DELETE "
                                                   "AS BEGIN IF (OLD.INV01_KEY = 2) THEN EXCEPTION INVOICE_KEPT; "
                                                   "END"));
    tr.commitRetaining();
    showInvoices();
    ASSERT_NO_FATAL_FAILURE(moveToInvoice(2));

    // Exactly one window is expected after the Yes: the server's error, which carries the
    // exception's text.
    const QStringList errors = deleteInvoiceAnswering(QMessageBox::Yes, 1);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.front().contains(QStringLiteral("Invoice 2 is kept"))) << errors.front().toStdString();
    EXPECT_TRUE(invoices().locate(QStringLiteral("INV01_KEY"), 2));
    // The two lines remain as well, both in this transaction and, after the commit, for the other
    // station.
    EXPECT_EQ(read(countsOf(2)).toString(), QStringLiteral("1/2"));
    context.IBTransaction.commitRetaining();
    EXPECT_EQ(otherStationReads(countsOf(2)).toString(), QStringLiteral("1/2"));
}

} // namespace

} // namespace invoicing::test
