#pragma once

#include "db/DataSet.h"
#include "report/DirektPrintUnit.h"
#include "widgets/kit/MasterWindow.h"

#include <functional>

class QPushButton;

namespace widgets {
class DataGrid;
}

namespace invoicing {

// The invoices, and under them the lines of goods of the invoice under the cursor, priced
// from the company's price list; printed through a template of the invoice report group.
// A master user sees every invoice, sets the counter and stores the grids' layouts, which
// every other user starts with; the others see the invoices created today.
class TInvoicetTanimForm : public widgets::kit::MasterWindow
{
    Q_OBJECT
public:
    explicit TInvoicetTanimForm(context::AppContext &context, QWidget *parent = nullptr);

    db::DataSet InvoiceIBQuery;
    db::DataSet InvoiceIO_IBQuery;
    db::DataSet TempIBQuery;
    widgets::DataGrid *InvoiceGrid;
    widgets::DataGrid *InvoiceIOGrid;
    QPushButton *cxPrintButton;
    QPushButton *cxCounterButton;
    QPushButton *cxLayoutButton;

    // Adjusts how a printed invoice reaches the screen or the printer (tests send it to a file).
    std::function<void(report::TDirektPrintForm::Environment &)> printRoute;

    // What the buttons do, also for callers that press them themselves.
    void printClick();
    void counterClick();
    void storeLayouts();

protected:
    void FormShow() override;

private:
    void addInvoiceColumns();
    void addLineColumns();
    void bindLookups();
    void setFirstAddress(db::DataSet &invoice, const QVariant &company);
    void setLinePrice(db::DataSet &line, const QVariantMap &material);
    bool isInvoiceSaved() const;
    void requireSavedInvoice() const;
    void checkLine();
    void reopenLines();
};

} // namespace invoicing
