/*
 * Implements the invoice fixture's operator steps: opening the window, logging in, starting or
 * moving to an invoice, picking a value through a cell's F2 look-up, typing into a cell, adding a
 * line, and reading the lines back as text. The steps work through the window held in window, its
 * two data sets and the grids' views. Most of them assert the resulting data-set state, so tests
 * call them under ASSERT_NO_FATAL_FAILURE to stop at the first failure. Messages collects the
 * texts of the message windows that appear while it exists.
 */
#include "InvoiceFixture.h"

#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridBandedTableView.h"
#include "widgets/grid/GridHeader.h"
#include "widgets/grid/GridModel.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

namespace invoicing::test {

void InvoiceFixture::showInvoices()
{
    window = showWindow<TInvoicetTanimForm>();
}

void InvoiceFixture::logInAs(const QString &login, const QString &entry)
{
    // The login is first located in the user query, so logIn acts on that user's row. Either step
    // failing stops the test.
    ASSERT_TRUE(context.UserIBQuery.locate(QStringLiteral("SYS01_KULLANICI_ADI"), login));
    ASSERT_TRUE(context.logIn(entry));
}

void InvoiceFixture::startInvoice()
{
    ASSERT_NO_FATAL_FAILURE(startInvoiceIn(*window));
}

void InvoiceFixture::startInvoiceIn(TInvoicetTanimForm &form)
{
    // A window behind a message or another window takes the focus only once it is active.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Clicking the header's new-row editor starts the insert, and the state check proves that it
    // took.
    QTest::mouseClick(form.InvoiceGrid->bandedTableView()->gridHeader()->newRowEditor(), Qt::LeftButton);
    ASSERT_EQ(form.InvoiceIBQuery.state(), db::DataSet::State::Insert);
}

void InvoiceFixture::moveToInvoice(int key)
{
    // The row is reached by clicking the cell that cellOf finds for this key in the INV01_NOT
    // column. The data set's key then proves that the move happened.
    clickCell(window->InvoiceGrid, cellOf(window->InvoiceGrid, "INV01_KEY", key, "INV01_NOT"));
    ASSERT_EQ(invoices().value(QStringLiteral("INV01_KEY")).toInt(), key);
}

void InvoiceFixture::chooseWithF2(widgets::DataGrid *grid, const char *column, const char *field, const QString &text)
{
    widgets::GridBandedTableView *view = grid->bandedTableView();
    // When there is no current row, the first row is used.
    const int row = view->currentIndex().isValid() ? view->currentIndex().row() : 0;
    view->setCurrentIndex(view->gridModel()->index(row, view->gridModel()->columnOfField(QString::fromLatin1(column))));
    // The answer is queued before F2 so that it is ready when the look-up opens. done fails if the
    // look-up never appeared.
    operatorAnswers.expect({[field, text](QWidget *lookup) { choose(lookup, field, text); }});
    QTest::keyClick(view, Qt::Key_F2);
    ASSERT_TRUE(operatorAnswers.done());
}

void InvoiceFixture::typeInto(widgets::DataGrid *grid, const char *column, const QString &text)
{
    // The window is activated first because the cell takes keys only while it is active. The
    // current row is kept and only the column changes.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    widgets::GridBandedTableView *view = grid->bandedTableView();
    view->setFocus();
    view->setCurrentIndex(view->gridModel()->index(view->currentIndex().row(),
                                                   view->gridModel()->columnOfField(QString::fromLatin1(column))));
    ASSERT_NO_FATAL_FAILURE(typeIntoCurrentCell(grid, text));
}

void InvoiceFixture::addLine(const QString &material, double net)
{
    press(window->InvoiceIOGrid, widgets::GridNavigator::Button::Insert);
    ASSERT_EQ(lines().state(), db::DataSet::State::Insert);
    // The net weight is set straight on the data set; only the material goes through the look-up.
    lines().setValue(QStringLiteral("INV02_NET_WEIGHT"), net);
    ASSERT_NO_FATAL_FAILURE(chooseWithF2(window->InvoiceIOGrid, "MAL01_NAME", "MAL01_NAME", material));
    // The Browse state afterwards shows that choosing the material saved the line.
    ASSERT_EQ(lines().state(), db::DataSet::State::Browse);
}

QStringList InvoiceFixture::lineRows()
{
    QStringList rows;
    const int code = lines().fieldIndex(QStringLiteral("MAL01_KOD"));
    const int price = lines().fieldIndex(QStringLiteral("INV02_PRICE"));
    for (int row = 0; row < lines().recordCount(); ++row) {
        const QVariant value = lines().valueAt(row, price);
        rows << QStringLiteral("%1:%2").arg(lines().valueAt(row, code).toString(),
                                            value.isNull() ? QStringLiteral("null") : value.toString());
    }
    return rows;
}

Messages::Messages()
    : m_watch([this](QWidget *modal) {
        if (auto *label = modal->findChild<QLabel *>(QStringLiteral("OkLabel")))
            m_texts << label->text();
        else if (auto *box = qobject_cast<QMessageBox *>(modal))
            m_texts << box->text();
        else
            m_texts << QStringLiteral("<%1>").arg(modal->windowTitle());
        modal->close();
    })
{}

} // namespace invoicing::test
