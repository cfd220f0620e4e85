/*
 * Drives the invoice window's counter button, which asks for a new value of the INV01_KEY
 * generator; the next saved invoice takes its key and its number from that value. SetUp seeds
 * invoice 950 with the generator also at 950. setCounter answers the input box and collects the
 * text of every message shown after it, and generator reads the value back. One test checks that
 * refused inputs and a cancel leave the generator alone, and the other that a saved invoice
 * follows an accepted value.
 */
#include "InvoiceFixture.h"

#include "db/Statement.h"
#include "widgets/grid/DataGrid.h"

#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace invoicing::test {

namespace {

using widgets::GridNavigator;

class CounterTest : public InvoiceFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(open());
        db::Transaction &tr = context.IBTransaction;
        db::Statement::executeImmediate(
            tr, QStringLiteral("INSERT INTO INV01_INVOICE (INV01_KEY, INV01_NO) VALUES (950, '950')"));
        // Keeps the generator level with the highest key, so the input box offers 950 and any
        // counter below it is refused.
        db::Statement::executeImmediate(tr, QStringLiteral("SET GENERATOR INV01_KEY TO 950"));
        // commitRetaining makes the seed permanent while the transaction stays open for the
        // window.
        tr.commitRetaining();
        showInvoices();
    }

    // Presses the counter button and answers the input box with `typed` (nothing: cancel);
    // the messages that follow are read and closed.
    QStringList setCounter(const char *typed)
    {
        QStringList seen;
        ModalWatch watch([&seen, typed](QWidget *modal) {
            if (auto *input = qobject_cast<QInputDialog *>(modal)) {
                seen << QStringLiteral("%1|%2|%3").arg(input->windowTitle(), input->labelText(), input->textValue());
                if (!typed) {
                    input->reject();
                    return;
                }
                QLineEdit *line = input->findChild<QLineEdit *>();
                // Selecting first replaces the offered value instead of appending to it, which
                // would turn "900" into "950900".
                line->selectAll();
                QTest::keyClicks(line, QString::fromUtf8(typed));
                QTest::keyClick(line, Qt::Key_Return);
                return;
            }
            if (auto *label = modal->findChild<QLabel *>(QStringLiteral("OkLabel")))
                seen << label->text();
            else if (auto *box = qobject_cast<QMessageBox *>(modal))
                seen << box->text();
            modal->close();
        });
        // The test relies on the dialogs being answered during the click, so seen is complete when
        // the click returns.
        QTest::mouseClick(window->cxCounterButton, Qt::LeftButton);
        return seen;
    }

    // GEN_ID with a step of 0 reads the generator without advancing it.
    qint64 generator() { return read(QStringLiteral("SELECT GEN_ID(INV01_KEY, 0) FROM RDB$DATABASE")).toLongLong(); }
};

TEST_F(CounterTest, ACounterBelowTheHighestKeyOrNotAWholeNumberIsRefusedAndChangesNothing)
{
    const QString asked = QStringLiteral("Брояч|Номер|950");
    const struct
    {
        const char *typed;
        QStringList seen;
    } cases[] = {
        {"900", {asked, " Минимален Брояч = 950"}},
        {"abc", {asked, "\"abc\" is not a whole number from 0 to 2147483646."}},
        {"2147483647", {asked, "\"2147483647\" is not a whole number from 0 to 2147483646."}},
        {"1; SET GENERATOR INV02_KEY TO 5",
         {asked,
          "\"1; SET GENERATOR INV02_KEY TO 5\" is not a whole number "
          "from 0 to 2147483646."}},
        {nullptr, {asked}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "cancelled");
        EXPECT_EQ(setCounter(c.typed), c.seen);
        // Every refusal, and the cancel, leave the generator at 950.
        EXPECT_EQ(generator(), 950);
    }
    // The typed text that carries a second statement never runs it, because the other generator
    // stays at 0.
    EXPECT_EQ(read(QStringLiteral("SELECT GEN_ID(INV02_KEY, 0) FROM RDB$DATABASE")).toLongLong(), 0);
}

TEST_F(CounterTest, TheNextInvoiceFollowsTheCounterSet)
{
    const struct
    {
        const char *typed;
        int nextKey;
    } cases[] = {
        {"950", 951},
        {"1000", 1001},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // The input box offers the highest key: 950 in the first case, then 951 once that case's
        // invoice is saved.
        const QString highest = read(QStringLiteral("SELECT MAX(INV01_KEY) FROM INV01_INVOICE")).toString();
        EXPECT_EQ(setCounter(c.typed),
                  (QStringList{QStringLiteral("Брояч|Номер|") + highest,
                               QStringLiteral("Брояч = ") + QString::fromLatin1(c.typed)}));
        ASSERT_NO_FATAL_FAILURE(startInvoice());
        press(window->InvoiceGrid, GridNavigator::Button::Post);
        // With the counter at 950 the next invoice gets key 951 and is numbered by that key, so
        // the row reads "951/951". After 1000 it reads "1001/1001".
        EXPECT_EQ(
            read(QStringLiteral("SELECT INV01_KEY, INV01_NO FROM INV01_INVOICE WHERE INV01_KEY = %1").arg(c.nextKey))
                .toString(),
            QStringLiteral("%1/%1").arg(c.nextKey));
    }
}

} // namespace

} // namespace invoicing::test
