/*
 * Builds the invoice window: a grid of invoices above a grid of the selected invoice's lines, each
 * bound to a data set on the context's transaction, plus print, counter and layout buttons.
 * Lookups on the company, address and material columns fill hidden keys and derived values.
 * Before-post hooks number invoices and validate lines. FormShow narrows non-master users to
 * today's invoices and restores the grid layouts that storeLayouts saves. TempIBQuery is a scratch
 * data set that each helper closes, reprograms and reopens for its own one-off query.
 */
#include "invoicing/TInvoicetTanimForm.h"

#include "context/AppContext.h"
#include "core/invoicing/InvoiceCounter.h"
#include "core/invoicing/InvoiceNumber.h"
#include "core/invoicing/LinePrice.h"
#include "core/sql/SqlTextUtils.h"
#include "db/Error.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "invoicing/InvoiceStatements.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridBandedTableView.h"
#include "widgets/grid/GridColumn.h"
#include "widgets/grid/GridHeader.h"
#include "widgets/grid/GridNavigator.h"
#include "widgets/kit/StandardLookups.h"
#include "widgets/lookup/LookupRequest.h"
#include "widgets/messages/MessageWindows.h"

#include <QDate>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include <algorithm>

namespace invoicing {

namespace {

using widgets::GridColumn;
using widgets::kit::StandardLookups;

// Settings keys under which each grid's layout is stored and restored.
const QString kInvoiceLayout = QStringLiteral("INV1");
const QString kLinesLayout = QStringLiteral("IIO1");
// The report group passed to the print form, matching the filter in the template query.
const QString kInvoiceGroup = QStringLiteral("39");

const QString kSaveInvoiceFirst = QStringLiteral("Save the invoice before adding lines to it.");
const QString kLineNeedsMaterial = QStringLiteral("Choose the line's material before saving it.");
const QString kSaveBeforePrinting = QStringLiteral("Save the invoice before printing it.");

QString field(const char *name)
{
    return QString::fromLatin1(name);
}

// The captions are the site's own, in its language: a column keeps its designed width
// unless its caption needs more, so that no header is cut.
void widenToCaptions(widgets::GridBandedTableView *view)
{
    // Each column grows to its caption's width plus 16 pixels. A caption measuring 100 pixels in a
    // 68-pixel column makes that column 116 wide, while a column already wider keeps its width.
    const QFontMetrics metrics(view->gridHeader()->font());
    for (GridColumn *column : view->columns())
        column->setWidth(std::max(column->width(), metrics.horizontalAdvance(column->caption()) + 16));
}

} // namespace

// All three data sets share the context's IBTransaction.
TInvoicetTanimForm::TInvoicetTanimForm(context::AppContext &context, QWidget *parent)
    : MasterWindow(context, QStringLiteral("Invoice 1.2"), parent)
    , InvoiceIBQuery(context.IBTransaction)
    , InvoiceIO_IBQuery(context.IBTransaction)
    , TempIBQuery(context.IBTransaction)
{
    setObjectName(QStringLiteral("TInvoicetTanimForm"));
    preset(InvoiceIBQuery,
           {.table = "INV01_INVOICE",
            .key = "INV01_KEY",
            .stored = InvoiceStatements::invoiceStored(),
            .select = InvoiceStatements::invoiceSelect(),
            .updateDate = "INV01_UP_DATE",
            .keyOnPost = true,
            .ownedRows = {{"INV02_IO_RECORDS", "INV01_KEY"}}})
        ->setNewRowDefaults([this] {
            // A new invoice starts active, with both its creation and update dates set to today.
            db::DataSet &row = InvoiceIBQuery;
            row.setValue(field("INV01_AKTIV"), QStringLiteral("Y"));
            row.setValue(field("INV01_UP_DATE"), QDate::currentDate());
            row.setValue(field("INV01_CR_DATE"), QDate::currentDate());
        });
    // Before each post, the invoice number is replaced by what InvoiceNumber::forSaving derives
    // from the current number and the row's key.
    InvoiceIBQuery.addBeforePost([this] {
        db::DataSet &row = InvoiceIBQuery;
        row.setValue(field("INV01_NO"),
                     core::invoicing::InvoiceNumber::forSaving(row.value(field("INV01_NO")),
                                                               row.value(field("INV01_KEY")).toLongLong()));
    });

    preset(InvoiceIO_IBQuery,
           {.table = "INV02_IO_RECORDS",
            .key = "INV02_KEY",
            .stored = InvoiceStatements::linesStored(),
            .select = InvoiceStatements::linesSelect()})
        ->setNewRowDefaults([this] {
            // A new line takes the key of the invoice under the cursor and starts with direction
            // -1, the first item of the direction combo.
            db::DataSet &row = InvoiceIO_IBQuery;
            row.setValue(field("INV01_KEY"), InvoiceIBQuery.value(field("INV01_KEY")).toInt());
            row.setValue(field("INV02_IO"), -1);
        });
    InvoiceIO_IBQuery.addBeforePost([this] { checkLine(); });
    // Links the lines data set to the invoice data set, whose key feeds the :INV01_KEY parameter
    // of the lines select.
    InvoiceIO_IBQuery.setMaster(&InvoiceIBQuery);

    // Invoice rows start on focus and ask for confirmation before deletion. The lines grid has no
    // new-item row, search or filter button, so lines are added through the navigator's Insert.
    InvoiceGrid = addGrid(InvoiceIBQuery,
                          {.band = QStringLiteral("Invoice"),
                           .filterRow = false,
                           .newRowStart = widgets::GridHeader::NewRowStart::OnFocus,
                           .confirmDelete = true});
    InvoiceGrid->setObjectName(QStringLiteral("InvoiceGrid"));
    InvoiceIOGrid = addGrid(InvoiceIO_IBQuery,
                            {.band = QStringLiteral("Materials"),
                             .filterRow = false,
                             .newItemRow = false,
                             .incrementalSearch = false,
                             .navigatorFilterButton = false});
    InvoiceIOGrid->setObjectName(QStringLiteral("InvoiceIOGrid"));
    addInvoiceColumns();
    addLineColumns();
    bindLookups();
    // A line belongs to an invoice that has its key; one started under a new invoice
    // would be written under no invoice at all.
    InvoiceIOGrid->navigator()->setButtonHandler(widgets::GridNavigator::Button::Insert,
                                                 [this] { return !guard([this] { requireSavedInvoice(); }); });

    cxPrintButton = new QPushButton(QStringLiteral("Принт"), this);
    cxPrintButton->setObjectName(QStringLiteral("cxPrintButton"));
    cxCounterButton = new QPushButton(QStringLiteral("Фактура  Номер"), this);
    cxCounterButton->setObjectName(QStringLiteral("cxCounterButton"));
    cxLayoutButton = new QPushButton(QStringLiteral("Запиши Настроики"), this);
    cxLayoutButton->setObjectName(QStringLiteral("cxLayoutButton"));
    // The button stays hidden until FormShow shows it to master users.
    cxLayoutButton->setVisible(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cxPrintButton);
    buttons->addWidget(cxCounterButton);
    buttons->addWidget(cxLayoutButton);
    buttons->addStretch();
    // The cast requires MasterWindow's layout to be a QVBoxLayout; the button row goes below the
    // grids.
    static_cast<QVBoxLayout *>(layout())->addLayout(buttons);
    // Each handler runs inside guard, the same wrapper the Insert button uses.
    connect(cxPrintButton, &QPushButton::clicked, this, [this] { guard([this] { printClick(); }); });
    connect(cxCounterButton, &QPushButton::clicked, this, [this] { guard([this] { counterClick(); }); });
    connect(cxLayoutButton, &QPushButton::clicked, this, [this] { guard([this] { storeLayouts(); }); });
}

void TInvoicetTanimForm::addInvoiceColumns()
{
    widgets::GridBandedTableView *view = InvoiceGrid->bandedTableView();
    for (const auto &[name, width] :
         {std::pair{"INV01_NO", 68}, std::pair{"CAR01_KOD", 73}, std::pair{"CAR01_NAME", 98},
          std::pair{"CAR02_ADRES", 164}, std::pair{"CAR02_CITY", 127}, std::pair{"INV01_VALUE1", 84},
          std::pair{"INV01_VALUE2", 70}, std::pair{"INV01_VALUE3", 72}, std::pair{"INV01_TEXT1", 34},
          std::pair{"INV01_TEXT2", 32}, std::pair{"INV01_TEXT3", 34}, std::pair{"INV01_NOT", 230}})
        view->addBandColumn(field(name))->setWidth(width);
    // The user name comes from a join and is not in the stored list, so it is read-only.
    GridColumn *user = view->addBandColumn(field("SYS01_ADI"));
    user->setReadOnly(true);
    user->setWidth(40);
    // The check box stores Y or N, matching the Y given to new invoices.
    GridColumn *active = view->addBandColumn(field("INV01_AKTIV"));
    active->setEditorKind(GridColumn::EditorKind::CheckBox);
    active->setCheckValues(QStringLiteral("Y"), QStringLiteral("N"));
    active->setWidth(38);
    // The key is shown but can be neither edited nor focused.
    GridColumn *key = view->addBandColumn(field("INV01_KEY"));
    key->setReadOnly(true);
    key->setFocusable(false);
}

void TInvoicetTanimForm::addLineColumns()
{
    widgets::GridBandedTableView *view = InvoiceIOGrid->bandedTableView();
    // Direction is picked from -1, 0 and 1, and -1 is the new-line default.
    GridColumn *direction = view->addBandColumn(field("INV02_IO"));
    direction->setEditorKind(GridColumn::EditorKind::ComboBox);
    direction->setItems({QStringLiteral("-1"), QStringLiteral("0"), QStringLiteral("1")}, false);
    direction->setWidth(43);
    for (const auto &[name, width] :
         {std::pair{"MAL01_KOD", 81}, std::pair{"MAL01_NAME", 100}, std::pair{"INV02_BRUT_WEIGHT", 43},
          std::pair{"INV02_NET_WEIGHT", 43}, std::pair{"INV02_PRICE", 42}, std::pair{"INV02_PRICE_TYPE", 42},
          std::pair{"INV02_PARTIAL_NO", 83}, std::pair{"INV02_VALUE1", 43}, std::pair{"INV02_VALUE2", 42},
          std::pair{"INV02_VALUE3", 43}, std::pair{"INV02_TEXT1", 83}, std::pair{"INV02_TEXT2", 82},
          std::pair{"INV02_TEXT3", 84}, std::pair{"INV02_DATE1", 42}, std::pair{"INV02_DATE2", 43},
          std::pair{"INV02_DATE3", 43}})
        view->addBandColumn(field(name))->setWidth(width);
    for (GridColumn *column : view->columns())
        column->setSortByDisplayText(true);
}

void TInvoicetTanimForm::bindLookups()
{
    // Choosing a company by code or by name sets CAR01_KEY, then replaces the address with that
    // company's first one.
    for (const char *column : {"CAR01_KOD", "CAR01_NAME"})
        bindLookup(InvoiceGrid,
                   {.column = field(column),
                    .target = field("CAR01_KEY"),
                    .lookup = StandardLookups::company(),
                    .key = Qt::Key_F2,
                    .alsoSet = [this](db::DataSet &row, const QVariantMap &chosen) {
                        setFirstAddress(row, chosen.value(field("CAR01_KEY")));
                    }});
    // The address lookup is built per row from that row's CAR01_KEY, so only the chosen company's
    // addresses are offered; a null company reads as 0.
    for (const char *column : {"CAR02_ADRES", "CAR02_CITY"})
        bindLookup(InvoiceGrid,
                   {.column = field(column),
                    .target = field("CAR02_KEY"),
                    .lookupForRow =
                        [](db::DataSet &row) {
                            return StandardLookups::companyAddress(row.value(field("CAR01_KEY")).toInt());
                        },
                    .key = Qt::Key_F2});
    // Choosing a material sets MAL01_KEY and a price, then reopens the lines so the joined
    // material code and name are read again.
    for (const char *column : {"MAL01_KOD", "MAL01_NAME"})
        bindLookup(InvoiceIOGrid,
                   {.column = field(column),
                    .target = field("MAL01_KEY"),
                    .lookup = StandardLookups::material(),
                    .key = Qt::Key_F2,
                    .alsoSet = [this](db::DataSet &row, const QVariantMap &chosen) { setLinePrice(row, chosen); },
                    .afterChosen = [this] { reopenLines(); }});
}

void TInvoicetTanimForm::FormShow()
{
    // Only non-master users get the today filter, and it is set before the base FormShow runs.
    const bool master = context().isMaster();
    cxLayoutButton->setVisible(master);
    cxCounterButton->setVisible(master);
    if (!master)
        InvoiceIBQuery.setSelectSql(
            core::sql::SetWhereInSQL(InvoiceStatements::invoiceSelect(), InvoiceStatements::todayOnly(), false));
    MasterWindow::FormShow();
    // Captions are measured only after the base FormShow has run.
    for (widgets::DataGrid *grid : {InvoiceGrid, InvoiceIOGrid})
        widenToCaptions(grid->bandedTableView());
    // Master users keep the designed layout. Others get the stored layout only when a group or
    // value exists under its key, so before any layout is saved the designed widths stay.
    if (master)
        return;
    QSettings settings(QStringLiteral("Velmor"), QString());
    for (const auto &[grid, key] : {std::pair{InvoiceGrid, kInvoiceLayout}, std::pair{InvoiceIOGrid, kLinesLayout}})
        if (settings.childGroups().contains(key) || settings.contains(key))
            grid->bandedTableView()->restoreLayout(settings, key);
}

// Stores the first returned address key, or null when the company has no address.
void TInvoicetTanimForm::setFirstAddress(db::DataSet &invoice, const QVariant &company)
{
    TempIBQuery.close();
    TempIBQuery.setSelectSql(InvoiceStatements::firstAddress());
    TempIBQuery.setParameter(field("CAR01_KEY"), company);
    TempIBQuery.open();
    invoice.setValue(field("CAR02_KEY"), TempIBQuery.isEmpty() ? QVariant() : TempIBQuery.value(field("CAR02_KEY")));
    TempIBQuery.close();
}

void TInvoicetTanimForm::setLinePrice(db::DataSet &line, const QVariantMap &material)
{
    // A price already on the line is kept. The company price list is queried only when the line
    // has no price. companyPrice stays empty when it is not queried or when there is no row for
    // the material, and LinePrice::choose decides among the line, company and material prices.
    const QVariant linePrice = line.value(field("INV02_PRICE"));
    std::optional<QVariant> companyPrice;
    if (linePrice.isNull()) {
        TempIBQuery.close();
        TempIBQuery.setSelectSql(InvoiceStatements::companyPrice());
        TempIBQuery.setParameter(field("MAL01_KEY"), material.value(field("MAL01_KEY")));
        TempIBQuery.setParameter(field("CAR01_KEY"), InvoiceIBQuery.value(field("CAR01_KEY")).toInt());
        TempIBQuery.open();
        if (!TempIBQuery.isEmpty())
            companyPrice = TempIBQuery.value(field("MAL04_PRICE"));
        TempIBQuery.close();
    }
    line.setValue(field("INV02_PRICE"),
                  core::invoicing::LinePrice::choose(linePrice, companyPrice, material.value(field("MAL01_PRICE"))));
}

// True only for an open, non-empty invoice set whose current row is not being inserted and has a
// key; a row being edited still counts as saved.
bool TInvoicetTanimForm::isInvoiceSaved() const
{
    const db::DataSet &invoice = InvoiceIBQuery;
    return invoice.isActive() && !invoice.isEmpty() && invoice.state() != db::DataSet::State::Insert &&
        !invoice.value(field("INV01_KEY")).isNull();
}

void TInvoicetTanimForm::requireSavedInvoice() const
{
    if (!isInvoiceSaved())
        throw db::Error(QStringLiteral("invoice line"), kSaveInvoiceFirst);
}

void TInvoicetTanimForm::checkLine()
{
    db::DataSet &line = InvoiceIO_IBQuery;
    // A null invoice key reads as 0 here, so a missing key and a zero key both refuse the line.
    if (line.value(field("INV01_KEY")).toInt() == 0)
        throw db::Error(QStringLiteral("invoice line"), kSaveInvoiceFirst);
    // The list joins the material, so a line without one would vanish from view.
    if (line.value(field("MAL01_KEY")).isNull())
        throw db::Error(QStringLiteral("invoice line"), kLineNeedsMaterial);
}

void TInvoicetTanimForm::reopenLines()
{
    // Remembers the current line's key, reopens, then moves back to that line. When there is no
    // key, as for a closed set, the cursor stays where the reopen leaves it.
    const QVariant current = InvoiceIO_IBQuery.isActive() ? InvoiceIO_IBQuery.value(field("INV02_KEY")) : QVariant();
    InvoiceIO_IBQuery.close();
    InvoiceIO_IBQuery.open();
    if (!current.isNull())
        InvoiceIO_IBQuery.locate(field("INV02_KEY"), current);
}

void TInvoicetTanimForm::printClick()
{
    // Without a key there is nothing stored to print, and no filter to print it by.
    if (!isInvoiceSaved()) {
        widgets::ShowWarningMsg(kSaveBeforePrinting, 2000);
        return;
    }
    const qint64 key = InvoiceIBQuery.value(field("INV01_KEY")).toLongLong();
    // run returns an empty result when no template is chosen, and printing stops there.
    const widgets::LookupRequest templates{QStringLiteral(" Report Choice"),
                                           InvoiceStatements::reportChoice(),
                                           {},
                                           {{QStringLiteral("SQL01_REPORT_NAME")}},
                                           350};
    const auto chosen = templates.run(context().IBTransaction, this);
    if (!chosen)
        return;
    report::TDirektPrintForm::Environment environment;
    environment.transaction = &context().IBTransaction;
    environment.activeUser = [this] { return context().loginName(); };
    environment.showWarning = [](const QString &text, int milliseconds) {
        widgets::ShowWarningMsg(text, milliseconds);
    };
    // printRoute, when set, may adjust the environment before the form is built.
    if (printRoute)
        printRoute(environment);
    report::TDirektPrintForm form(environment);
    // The report is shown filtered to this invoice: key 42 gives the condition "INV01_KEY=42".
    form.DirectShowReport(kInvoiceGroup, QString::number(chosen->value(field("SQL01_KEY")).toLongLong()),
                          report::TDirektPrintForm::kModeShow, QStringLiteral("INV01_KEY=") + QString::number(key));
    reopenLines();
}

void TInvoicetTanimForm::counterClick()
{
    // Reads the highest invoice key to prefill the dialog, which is left empty when there are no
    // invoices.
    TempIBQuery.close();
    TempIBQuery.setSelectSql(InvoiceStatements::highestKey());
    TempIBQuery.open();
    const QVariant highest = TempIBQuery.value(0);
    TempIBQuery.close();
    bool entered = false;
    const QString typed =
        QInputDialog::getText(this, QStringLiteral("Брояч"), QStringLiteral("Номер"), QLineEdit::Normal,
                              highest.isNull() ? QString() : QString::number(highest.toLongLong()), &entered);
    // Cancelling the dialog changes nothing.
    if (!entered)
        return;
    // decide judges the typed text against the highest key. A non-whole number raises an Error,
    // and any other verdict shows its message for five seconds. Only Accepted goes on to set the
    // generator.
    const core::invoicing::CounterDecision decision = core::invoicing::InvoiceCounter::decide(typed, highest);
    using Verdict = core::invoicing::CounterDecision::Verdict;
    if (decision.verdict == Verdict::NotAWholeNumber)
        throw db::Error(QStringLiteral("invoice counter"), decision.message);
    widgets::ShowWarningMsg(decision.message, 5000);
    if (decision.verdict != Verdict::Accepted)
        return;
    // The generator is outside every transaction; its own short one keeps the shared
    // transaction's work out of it.
    db::Transaction own(context().IBDatabase);
    db::Statement::executeImmediate(own, decision.setGeneratorSql());
    own.commit();
}

void TInvoicetTanimForm::storeLayouts()
{
    // Writes both layouts under the same settings and keys that FormShow reads back.
    QSettings settings(QStringLiteral("Velmor"), QString());
    InvoiceGrid->bandedTableView()->storeLayout(settings, kInvoiceLayout);
    InvoiceIOGrid->bandedTableView()->storeLayout(settings, kLinesLayout);
}

} // namespace invoicing
