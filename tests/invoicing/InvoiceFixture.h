#pragma once

#include "MasterDataFixture.h"

#include "invoicing/TInvoicetTanimForm.h"

#include <QStringList>

namespace invoicing::test {

// The invoice window over the master-data tests' companies, addresses, materials and
// prices, with a logged-in master unless a test logs in as someone else.
class InvoiceFixture : public masterdata::test::MasterDataFixture
{
protected:
    void showInvoices();
    // Logs the user of this login in (a plain user "ZED" has no password).
    void logInAs(const QString &login, const QString &entry);

    db::DataSet &invoices() { return window->InvoiceIBQuery; }
    db::DataSet &lines() { return window->InvoiceIO_IBQuery; }

    // Starts a new invoice from the new-item row.
    void startInvoice();
    void startInvoiceIn(TInvoicetTanimForm &form);
    void moveToInvoice(int key);
    // Presses F2 on the current row's cell of the column, answering the look-up dialog by
    // choosing the row whose `field` shows `text`.
    void chooseWithF2(widgets::DataGrid *grid, const char *column, const char *field, const QString &text);
    // Types into the current row's cell of the column, as the operator does after coming
    // back to the window.
    void typeInto(widgets::DataGrid *grid, const char *column, const QString &text);
    // Adds a line of the material to the current invoice, with the weights given.
    void addLine(const QString &material, double net);
    // The current invoice's lines as "code:price" in list order.
    QStringList lineRows();

    std::unique_ptr<TInvoicetTanimForm> window;
};

// Collects the texts of the timed warnings and error boxes that appear while it lives,
// closing each as the operator would.
class Messages
{
public:
    Messages();
    QStringList texts() const { return m_texts; }

private:
    QStringList m_texts;
    ModalWatch m_watch;
};

} // namespace invoicing::test
