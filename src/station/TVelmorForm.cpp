/*
 * The weighing station window. It puts three things together: a card for the current station row,
 * a live weight display fed by the station link, and a banded grid of weighing records. Weighing
 * owns both datasets, and the form only reaches them through ConfigTanimQuery() and IOIBQuery().
 * Card buttons are sent by field name either to Weighing's first or second weighing, which uses
 * the link's current reading, or to a look-up whose keys chooseIntoStation copies into the station
 * row, or to newEntry. FormShow opens the station, then the records, and only then sets
 * m_linkStarted and applies the link settings. m_temp is shared: firstAddress needs its address
 * query, and newEntry borrows it for a rights check and puts that query back.
 */
#include "station/TVelmorForm.h"

#include "context/AppContext.h"
#include "db/DataSet.h"
#include "masterdata/NewEntries.h"
#include "scale/ScaleLink.h"
#include "station/LinkSettingsFromRow.h"
#include "station/StationLink.h"
#include "station/Weighing.h"
#include "widgets/WeightDisplay.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridBandedTableView.h"
#include "widgets/grid/GridCardView.h"
#include "widgets/grid/GridColumn.h"
#include "widgets/grid/GridNavigator.h"
#include "widgets/kit/Guard.h"
#include "widgets/kit/StandardLookups.h"
#include "widgets/messages/MessageWindows.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSplitter>
#include <QVBoxLayout>

namespace station {

namespace {

using widgets::GridColumn;
using widgets::kit::StandardLookup;
using widgets::kit::StandardLookups;

// Card field names. A click on any button of these rows starts the first or the second weighing
// instead of a look-up.
const QString kFirstWeighing = QStringLiteral("GEN02_WEIGHING1");
const QString kSecondWeighing = QStringLiteral("GEN02_WEIGHING2");
// Settings keys under which the card and grid layouts are stored by storeLayouts and restored by
// FormShow.
const QString kCardLayout = QStringLiteral("KK1");
const QString kGridLayout = QStringLiteral("KIO1");
// Menu keys. addNewEntry compares against them, and newEntry puts them into the rights query as
// SYS02_KEY.
const QString kCompaniesKey = QStringLiteral("15");
const QString kVehiclesKey = QStringLiteral("9");
const QString kDriversKey = QStringLiteral("10");

// The card's vehicle look-up also brings the vehicle's usual driver and client.
StandardLookup cardVehicleLookup()
{
    // Only the SQL and the columns of the standard vehicle look-up are replaced. Because
    // GEN03_CARS.* is selected, the chosen map also carries GEN04_KEY, CAR01_KEY1 and CAR02_KEY1,
    // which cardButtonClick copies into the station. Only vehicles with GEN03_AKTIV = 'Y' are
    // listed.
    StandardLookup lookup = StandardLookups::vehicle();
    lookup.request.sql = QStringLiteral(
        "SELECT   GEN03_CARS.*,   SYS01_USERS.SYS01_ADI,   SYS01_USERS.SYS01_SOYADI,   GEN04_DRIVERS.GEN04_NAME,  "
        "GEN04_DRIVERS.GEN04_LAST_NAME,   CAR01_FIRMALAR.CAR01_NAME,   CAR02_ADRESLER.CAR02_ADRES  FROM    GEN03_CARS  "
        " "
        "LEFT OUTER JOIN SYS01_USERS ON (GEN03_CARS.SYS01_KEY = SYS01_USERS.SYS01_KEY)   LEFT OUTER JOIN "
        "GEN04_DRIVERS ON (GEN03_CARS.GEN04_KEY = GEN04_DRIVERS.GEN04_KEY)   LEFT OUTER JOIN CAR01_FIRMALAR ON "
        "(GEN03_CARS.CAR01_KEY1 = CAR01_FIRMALAR.CAR01_KEY)   LEFT OUTER JOIN CAR02_ADRESLER ON "
        "(GEN03_CARS.CAR02_KEY1 = CAR02_ADRESLER.CAR02_KEY) WHERE   GEN03_AKTIV = 'Y' ORDER BY    GEN03_CAR_NO   ");
    // The picker shows the vehicle number, the driver's names, the company and the address. The
    // joined user names are selected but not shown.
    lookup.request.columns = {{QStringLiteral("GEN03_CAR_NO")},
                              {QStringLiteral("GEN04_NAME")},
                              {QStringLiteral("GEN04_LAST_NAME")},
                              {QStringLiteral("CAR01_NAME")},
                              {QStringLiteral("CAR02_ADRES")}};
    return lookup;
}

// The records' address look-up lists the addresses unordered.
StandardLookup recordAddressLookup(const QVariant &company)
{
    // The company key goes through toInt, so a null or non-numeric key filters by company 0.
    StandardLookup lookup = StandardLookups::companyAddress(company.toInt());
    lookup.request.sql =
        QStringLiteral("SELECT CAR02_KEY,CAR02_ADRES,CAR02_CITY FROM CAR02_ADRESLER  WHERE CAR01_KEY=:CAR01_KEY ");
    return lookup;
}

// A string that converts to empty counts as empty. The number 0 does not, because it converts to
// "0".
bool isEmptyValue(const QVariant &value)
{
    return !value.isValid() || value.isNull() || value.toString().isEmpty();
}

// Calls edit only when needed, so values already changed in a row being edited are kept and later
// setValue calls add to them.
void editRow(db::DataSet &row)
{
    if (!row.isEditing())
        row.edit();
}

} // namespace

TVelmorForm::TVelmorForm(context::AppContext &context, QWidget *parent)
    : MasterWindow(context, QStringLiteral("Velmor 7.2"), parent)
    , m_weighing(std::make_unique<Weighing>(context.IBTransaction, context.userKey().toInt()))
    , m_link(std::make_unique<StationLink>())
    , m_temp(std::make_unique<db::DataSet>(context.IBTransaction))
{
    setObjectName(QStringLiteral("TVelmorForm"));
    // A replaceable hook. It returns the new entry's key, which newEntry then writes into the
    // station row. The companies key adds a company, the vehicles key a vehicle, and any other key
    // falls through to adding a driver.
    addNewEntry = [this](const QString &menuKey) {
        if (menuKey == kCompaniesKey)
            return masterdata::addCompany(this->context(), this);
        if (menuKey == kVehiclesKey)
            return masterdata::addVehicle(this->context(), this);
        return masterdata::addDriver(this->context(), this);
    };
    WeightLabel = new widgets::WeightDisplay(this);
    WeightLabel->setObjectName(QStringLiteral("WeightLabel"));

    Konfig_cxGrid = addCard(ConfigTanimQuery(), {.cardWidth = 700, .captionWidth = 140, .navigator = false});
    Konfig_cxGrid->setObjectName(QStringLiteral("Konfig_cxGrid"));
    Konfig_cxGridDBCardView1 = Konfig_cxGrid->cardView();
    Konfig_cxGridDBCardView1->setObjectName(QStringLiteral("Konfig_cxGridDBCardView1"));
    Konfig_cxGridDBCardView1->setEmptyText(QStringLiteral("<?>"));
    addCardRows();

    // New rows can't come from this grid: the new-item row is off and the navigator's Insert
    // button is hidden just below. Deletes ask for confirmation.
    IO_cxGrid = addGrid(IOIBQuery(),
                        {.band = QStringLiteral("Old Operation in Day"),
                         .newItemRow = false,
                         .confirmDelete = true,
                         .navigatorFilterButton = false});
    IO_cxGrid->setObjectName(QStringLiteral("IO_cxGrid"));
    IO_cxGridDBBandedTableView1 = IO_cxGrid->bandedTableView();
    IO_cxGridDBBandedTableView1->setObjectName(QStringLiteral("IO_cxGridDBBandedTableView1"));
    IO_cxGrid->navigator()->setButtonVisible(widgets::GridNavigator::Button::Insert, false);
    IO_cxGridDBBandedTableView1->setFilterRowVisible(true, QStringLiteral("<?>"));
    // Closes and reopens the records and shows a short notice.
    IO_cxGrid->navigator()->setButtonHandler(widgets::GridNavigator::Button::Refresh, [this] {
        refreshRecords();
        // The navigator's own refresh runs after this.
        return false;
    });
    addRecordColumns();
    bindRecordLookups();

    // The weight stands beside the card, the records below both; the operator may move
    // the borders.
    auto *top = new QSplitter(Qt::Horizontal);
    top->addWidget(WeightLabel);
    top->addWidget(Konfig_cxGrid);
    top->setStretchFactor(0, 0);
    top->setStretchFactor(1, 1);
    // The digits may give up their margins so that the whole card, buttons included, shows.
    WeightLabel->setMinimumWidth(200);
    top->setSizes({355, 745});
    // Takes the window's existing direct-child splitter. Inserting at index 0 puts the
    // weight-and-card pane above the panes already in it.
    auto *splitter = findChild<QSplitter *>(QString(), Qt::FindDirectChildrenOnly);
    splitter->insertWidget(0, top);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({345, 355});

    // Starts disabled. updatePrintButton enables it once records exist.
    cxPrintButton = new QPushButton(QStringLiteral("Принт"), this);
    cxPrintButton->setObjectName(QStringLiteral("cxPrintButton"));
    cxPrintButton->setEnabled(false);
    // Hidden here. FormShow shows it only to master users.
    cxLayoutButton = new QPushButton(QStringLiteral("Запиши Настроики"), this);
    cxLayoutButton->setObjectName(QStringLiteral("cxLayoutButton"));
    cxLayoutButton->setVisible(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cxPrintButton);
    buttons->addWidget(cxLayoutButton);
    buttons->addStretch();
    static_cast<QVBoxLayout *>(layout())->addLayout(buttons);

    // Both buttons act through run, so errors in either dataset are handled by Guard like every
    // other action.
    connect(cxPrintButton, &QPushButton::clicked, this, [this] { run([this] { printClick(); }); });
    connect(cxLayoutButton, &QPushButton::clicked, this, [this] { run([this] { storeLayouts(); }); });
    connect(Konfig_cxGrid, &widgets::DataGrid::buttonClicked, this, &TVelmorForm::cardButtonClick);
    connect(IO_cxGrid, &widgets::DataGrid::buttonClicked, this, &TVelmorForm::recordButtonClick);
    // Every change to the records' open state, current row or contents re-checks whether printing
    // is possible.
    for (auto signal : {&db::DataSet::afterOpen, &db::DataSet::afterClose, &db::DataSet::afterScroll,
                        &db::DataSet::afterPost, &db::DataSet::afterDelete, &db::DataSet::afterCancel})
        connect(&IOIBQuery(), signal, this, &TVelmorForm::updatePrintButton);
    connect(&IOIBQuery(), &db::DataSet::dataChanged, this, &TVelmorForm::updatePrintButton);

    // The default query of m_temp, which firstAddress depends on. newEntry sets this same text
    // back after borrowing m_temp.
    m_temp->setSelectSql(QStringLiteral(" SELECT CAR02_KEY FROM  CAR02_ADRESLER WHERE CAR01_KEY=:CAR01_KEY "));
    wireLink();
}

TVelmorForm::~TVelmorForm()
{
    // Stops the link so that no scale signals reach the display during destruction.
    m_link->stop();
}

db::DataSet &TVelmorForm::ConfigTanimQuery()
{
    return m_weighing->ConfigTanimQuery();
}

db::DataSet &TVelmorForm::IOIBQuery()
{
    return m_weighing->IOIBQuery();
}

// Runs the action through Guard with both datasets. closeEvent reads a false result as "pending
// edits could not be saved".
bool TVelmorForm::run(const std::function<void()> &action)
{
    return widgets::kit::Guard::run(this, {&ConfigTanimQuery(), &IOIBQuery()}, action);
}

void TVelmorForm::addCardRows()
{
    widgets::GridCardView *card = Konfig_cxGridDBCardView1;
    using Kind = GridColumn::ButtonKind;
    // Builds a button-edit row that opens with F4. {{}} is one default button (index 0), and a
    // second Plus button becomes index 1, which cardButtonClick sends to newEntry. Read-only rows
    // can change only through their buttons.
    const auto buttons = [card](const QString &field, const QList<GridColumn::Button> &list, bool readOnly) {
        GridColumn *row = card->addRow(field);
        row->setEditorKind(GridColumn::EditorKind::ButtonEdit);
        row->setButtons(list);
        row->setButtonKey(Qt::Key_F4);
        row->setReadOnly(readOnly);
        return row;
    };
    buttons(kFirstWeighing, {{}}, true);
    buttons(kSecondWeighing, {{}}, true);
    buttons(QStringLiteral("GEN03_CAR_NO"), {{}, {Kind::Plus}}, false);
    // The company row's first button is a Question button but still index 0, so it runs the
    // company look-up. Plus adds a company.
    buttons(QStringLiteral("CAR01_NAME"), {{Kind::Question}, {Kind::Plus}}, true);
    buttons(QStringLiteral("CAR02_ADRES"), {{}}, true);
    buttons(QStringLiteral("MAL01_NAME"), {{}}, false);
    buttons(QStringLiteral("GEN04_NAME"), {{}, {Kind::Plus}}, false);
    card->addRow(QStringLiteral("GEN04_LAST_NAME"));
    buttons(QStringLiteral("GEN05_NAME"), {{}}, false);
    buttons(QStringLiteral("SQL01_REPORT_NAME"), {{}}, false);
    // The user's names are display-only labels.
    card->addRow(QStringLiteral("SYS01_SOYADI"))->setEditorKind(GridColumn::EditorKind::Label);
    card->addRow(QStringLiteral("SYS01_ADI"))->setEditorKind(GridColumn::EditorKind::Label);
    card->addRow(QStringLiteral("GEN02_NAME"));
    card->addRow(QStringLiteral("GEN02_ACTIVE_PORT"));
}

void TVelmorForm::addRecordColumns()
{
    widgets::GridBandedTableView *view = IO_cxGridDBBandedTableView1;
    const auto label = [view](const QString &field) {
        view->addBandColumn(field)->setEditorKind(GridColumn::EditorKind::Label);
    };
    const auto calc = [view](const QString &field) {
        view->addBandColumn(field)->setEditorKind(GridColumn::EditorKind::Calc);
    };
    // typing is true only for the free-text columns. The others hold joined names, which only a
    // look-up may change.
    const auto lookup = [view](const QString &field, bool typing) {
        GridColumn *column = view->addBandColumn(field);
        column->setEditorKind(GridColumn::EditorKind::ButtonEdit);
        column->setButtons({{}});
        // A joined name changes only through its button.
        column->setReadOnly(!typing);
    };
    // The record key is shown but can't be edited.
    view->addBandColumn(QStringLiteral("MAL02_KEY"))->setReadOnly(true);
    lookup(QStringLiteral("GEN03_CAR_NO"), false);
    label(QStringLiteral("GEN02_NAME"));
    label(QStringLiteral("MAL02_WEIGHING1"));
    label(QStringLiteral("MAL02_WEIGHING2"));
    label(QStringLiteral("MAL02_IO"));
    lookup(QStringLiteral("MAL01_NAME"), false);
    calc(QStringLiteral("MAL02_BRUT_WEIGHT"));
    calc(QStringLiteral("MAL02_TARA"));
    label(QStringLiteral("MAL02_NET_WEIGHT"));
    for (int i = 1; i <= 9; ++i)
        calc(QStringLiteral("MAL02_VALUE%1").arg(i));
    lookup(QStringLiteral("CAR01_NAME"), false);
    lookup(QStringLiteral("GEN04_NAME"), false);
    label(QStringLiteral("MAL02_CR_DATE"));
    label(QStringLiteral("MAL02_CR_TIME"));
    label(QStringLiteral("GEN04_LAST_NAME"));
    label(QStringLiteral("GEN04_EGN"));
    view->addBandColumn(QStringLiteral("MAL02_NOT"));
    // A check box whose checked and unchecked states are stored as the two given letters.
    GridColumn *printed = view->addBandColumn(QStringLiteral("MAL02_ISPRINT"));
    printed->setEditorKind(GridColumn::EditorKind::CheckBox);
    printed->setCheckValues(QStringLiteral("E"), QStringLiteral("H"));
    lookup(QStringLiteral("CAR02_ADRES"), false);
    lookup(QStringLiteral("GEN05_NAME"), false);
    // The nine text columns accept typing and also offer a choice list through their button.
    for (int i = 1; i <= 9; ++i)
        lookup(QStringLiteral("MAL02_TEXT%1").arg(i), true);
}

// Each binding writes the look-up's chosen key into the target field of the current record. The
// CAR01_NAME column is not bound here, because recordButtonClick handles its button.
void TVelmorForm::bindRecordLookups()
{
    bindLookup(IO_cxGrid,
               {.column = QStringLiteral("GEN03_CAR_NO"),
                .target = QStringLiteral("GEN03_KEY"),
                .lookup = StandardLookups::vehicle()});
    bindLookup(IO_cxGrid,
               {.column = QStringLiteral("MAL01_NAME"),
                .target = QStringLiteral("MAL01_KEY"),
                .lookup = StandardLookups::material()});
    bindLookup(IO_cxGrid,
               {.column = QStringLiteral("GEN04_NAME"),
                .target = QStringLiteral("GEN04_KEY"),
                .lookup = StandardLookups::driver()});
    bindLookup(IO_cxGrid,
               {.column = QStringLiteral("GEN05_NAME"),
                .target = QStringLiteral("GEN05_KEY"),
                .lookup = StandardLookups::store()});
    // The address look-up is built per record from its own CAR01_KEY1, so only that record's
    // company's addresses are offered.
    bindLookup(IO_cxGrid,
               {.column = QStringLiteral("CAR02_ADRES"),
                .target = QStringLiteral("CAR02_KEY1"),
                .lookupForRow = [](db::DataSet &row) {
                    return recordAddressLookup(row.value(QStringLiteral("CAR01_KEY1")));
                }});
    // Here the target equals the column, so the chosen list value itself is stored in the text
    // field.
    for (int i = 1; i <= 9; ++i) {
        const QString field = QStringLiteral("MAL02_TEXT%1").arg(i);
        bindLookup(IO_cxGrid, {.column = field, .target = field, .lookup = StandardLookups::choiceListValue(field)});
    }
}

void TVelmorForm::wireLink()
{
    scale::ScaleLink &scale = m_link->link();
    // The scale link's weight, ignore text and receive count go straight to the display.
    connect(&scale, &scale::ScaleLink::weightChanged, WeightLabel, &widgets::WeightDisplay::setWeightText);
    connect(&scale, &scale::ScaleLink::ignoreTextChanged, WeightLabel, &widgets::WeightDisplay::setIgnoreText);
    connect(&scale, &scale::ScaleLink::reciveCountChanged, WeightLabel, &widgets::WeightDisplay::setReciveCount);
    // A failed start marks the port as failed. A later successful start clears that mark and
    // resets the weight text to the initial value.
    connect(&scale, &scale::ScaleLink::startFailed, WeightLabel, [this] { WeightLabel->setPortFailed(true); });
    connect(m_link.get(), &StationLink::started, WeightLabel, [this] {
        WeightLabel->setPortFailed(false);
        WeightLabel->setWeightText(scale::ScaleLink::kInitialWeight);
    });
    // A saved or re-read station row may carry other link settings.
    const auto follow = [this] {
        // Before FormShow sets the flag, and again after a close clears it, opening or posting the
        // station row leaves the link alone.
        if (m_linkStarted)
            m_link->apply(linkSettingsFromRow(ConfigTanimQuery()));
    };
    connect(&ConfigTanimQuery(), &db::DataSet::afterOpen, this, follow);
    connect(&ConfigTanimQuery(), &db::DataSet::afterPost, this, follow);
}

void TVelmorForm::FormShow()
{
    // The digital font must be registered before the family is set below.
    widgets::WeightDisplay::registerDigitalFont();
    for (QLabel *label : {WeightLabel->weightLabel(), WeightLabel->reciveCountLabel(), WeightLabel->ignoreLabel()}) {
        QFont font = label->font();
        font.setFamily(widgets::WeightDisplay::kFontFamily);
        // Six digits and the unit fit beside the full-width card.
        if (label != WeightLabel->reciveCountLabel())
            font.setPixelSize(48);
        label->setFont(font);
    }

    // The configuration number picks the station row that openStation opens, and it is also shown
    // in the title.
    const QString configNo = context().ParamMemDataConfigNo().asString();
    setWindowTitle(windowTitle() + QStringLiteral(" GEN02_KEY=") + configNo);
    m_weighing->openStation(configNo);

    // The condition stays empty for users who are not plain users, and also when no station row
    // was found. In both cases openRecords gets no GEN02_IOWHERE limit.
    QString condition;
    if (context().isPlainUser() && !ConfigTanimQuery().isEmpty())
        condition = ConfigTanimQuery().value(QStringLiteral("GEN02_IOWHERE")).toString();

    const bool master = context().isMaster();
    cxLayoutButton->setVisible(master);
    WeightLabel->setMasterUser(master);
    // Only users who are not masters get the saved layouts, and only when something is stored
    // under the key. Masters see the default layout and store it with the layout button.
    if (!master) {
        QSettings settings(QStringLiteral("Velmor"), QString());
        if (settings.childGroups().contains(kCardLayout) || settings.contains(kCardLayout))
            Konfig_cxGridDBCardView1->restoreLayout(settings, kCardLayout);
        if (settings.childGroups().contains(kGridLayout) || settings.contains(kGridLayout))
            IO_cxGridDBBandedTableView1->restoreLayout(settings, kGridLayout);
    }

    // Records open after the condition and layouts are settled, so the grid first appears filtered
    // and arranged.
    m_weighing->openRecords(condition);

    MasterWindow::FormShow();
    // The client prefix is added after the base FormShow has run. It reuses whatever caption the
    // row has at that point.
    GridColumn *company = Konfig_cxGridDBCardView1->row(QStringLiteral("CAR01_NAME"));
    company->setCaption(QStringLiteral("Клиент ") + company->caption());

    // The flag is set before the first apply, so later re-reads or posts of the station row
    // re-apply the link settings through follow.
    m_linkStarted = true;
    m_link->apply(linkSettingsFromRow(ConfigTanimQuery()));
    updatePrintButton();
    // F4 on the card's first row weighs at once.
    Konfig_cxGridDBCardView1->setFocus();
}

// Base handling comes first. If it refuses, the link keeps running and nothing is saved.
void TVelmorForm::closeEvent(QCloseEvent *event)
{
    MasterWindow::closeEvent(event);
    if (!event->isAccepted())
        return;
    // checkBrowseMode settles pending edits in each open dataset. If that fails, the window stays
    // open and the link is not stopped.
    const bool saved = run([this] {
        for (db::DataSet *query : {&ConfigTanimQuery(), &IOIBQuery()})
            if (query->isActive())
                query->checkBrowseMode();
    });
    if (!saved) {
        event->ignore();
        return;
    }
    // The flag is cleared with the stop, so a later post of the station row does not restart the
    // link.
    m_link->stop();
    m_linkStarted = false;
}

void TVelmorForm::updatePrintButton()
{
    // Printing needs records that are open and not empty.
    cxPrintButton->setEnabled(IOIBQuery().isActive() && !IOIBQuery().isEmpty());
}

void TVelmorForm::firstWeighingClick()
{
    // Passes the link's current reading to Weighing. Any warning it returns is shown for the time
    // it specifies.
    const Weighing::Result result = m_weighing->firstWeighing(m_link->reading());
    if (result.warning)
        widgets::ShowWarningMsg(result.warning->text, result.warning->milliseconds);
}

void TVelmorForm::secondWeighingClick()
{
    const Weighing::Result result = m_weighing->secondWeighing(m_link->reading());
    if (result.warning)
        widgets::ShowWarningMsg(result.warning->text, result.warning->milliseconds);
}

void TVelmorForm::printClick()
{
    // The print form sees the shared transaction, the login name and the warning display. The
    // ticketRoute hook may change this environment before the form is built.
    report::TDirektPrintForm::Environment environment;
    environment.transaction = &context().IBTransaction;
    environment.activeUser = [this] { return context().loginName(); };
    environment.showWarning = [](const QString &text, int milliseconds) {
        widgets::ShowWarningMsg(text, milliseconds);
    };
    if (ticketRoute)
        ticketRoute(environment);
    report::TDirektPrintForm form(environment);
    // When Weighing reports the record as changed elsewhere, a two-second warning is shown
    // instead.
    if (m_weighing->printTicket(form, report::TDirektPrintForm::kModeShow) == Weighing::PrintOutcome::ChangedElsewhere)
        widgets::ShowWarningMsg(Weighing::kCompletedElsewhere, 2000);
}

void TVelmorForm::storeLayouts()
{
    // Uses the same settings scope and keys that FormShow reads back.
    QSettings settings(QStringLiteral("Velmor"), QString());
    IO_cxGridDBBandedTableView1->storeLayout(settings, kGridLayout);
    Konfig_cxGridDBCardView1->storeLayout(settings, kCardLayout);
}

void TVelmorForm::refreshRecords()
{
    IOIBQuery().close();
    IOIBQuery().open();
    widgets::ShowWarningMsg(QStringLiteral(" Refresh Data"), 1000);
}

void TVelmorForm::reopenStation()
{
    // Re-reads the station row so that joined names follow its new keys. It also opens the records
    // if a failure left them closed.
    ConfigTanimQuery().close();
    ConfigTanimQuery().open();
    if (!IOIBQuery().isActive())
        IOIBQuery().open();
}

// Returns the key of the first address row the query returns for the company, or an invalid
// QVariant when the company has none. m_temp is closed again so it is free for the next use.
QVariant TVelmorForm::firstAddress(const QVariant &company)
{
    m_temp->close();
    m_temp->setParameter(QStringLiteral("CAR01_KEY"), company);
    m_temp->open();
    const QVariant address = m_temp->isEmpty() ? QVariant() : m_temp->value(QStringLiteral("CAR02_KEY"));
    m_temp->close();
    return address;
}

void TVelmorForm::chooseIntoStation(const StandardLookup &lookup,
                                    const std::function<void(db::DataSet &row, const QVariantMap &chosen)> &copy,
                                    bool reopen)
{
    // A cancelled look-up, or a station with no row, leaves everything as it was.
    const std::optional<QVariantMap> chosen = lookup.request.run(context().IBTransaction, this);
    if (!chosen || ConfigTanimQuery().isEmpty())
        return;
    db::DataSet &row = ConfigTanimQuery();
    // The copy, the post and the optional reopen happen in that order, so the reopened row shows
    // the names of the keys just stored.
    editRow(row);
    copy(row, *chosen);
    row.post();
    if (reopen)
        reopenStation();
}

void TVelmorForm::cardButtonClick(GridColumn *row, int button)
{
    if (!row)
        return;
    const QString field = row->fieldName();
    // Converts a chosen key to int, or to null when it is empty. For example, "42" becomes 42 and
    // "" becomes an empty QVariant.
    const auto key = [](const QVariantMap &chosen, const char *name) {
        const QVariant value = chosen.value(QString::fromLatin1(name));
        return isEmptyValue(value) ? QVariant() : QVariant(value.toInt());
    };
    run([&] {
        // Weighing rows react to any of their buttons. Other rows go to newEntry on button 1 and
        // to their look-up on button 0.
        if (field == kFirstWeighing) {
            firstWeighingClick();
        } else if (field == kSecondWeighing) {
            secondWeighingClick();
        } else if (button == 1) {
            if (field == QLatin1String("CAR01_NAME"))
                newEntry(kCompaniesKey);
            else if (field == QLatin1String("GEN03_CAR_NO"))
                newEntry(kVehiclesKey);
            else if (field == QLatin1String("GEN04_NAME"))
                newEntry(kDriversKey);
        } else if (field == QLatin1String("CAR01_NAME")) {
            // Picking a company also resets the address to that company's first address, so the
            // station never keeps an address from another company.
            chooseIntoStation(
                StandardLookups::company(),
                [&](db::DataSet &station, const QVariantMap &chosen) {
                    const QVariant company = key(chosen, "CAR01_KEY");
                    station.setValue(QStringLiteral("CAR01_KEY1"), company);
                    station.setValue(QStringLiteral("CAR02_KEY1"), firstAddress(company));
                },
                true);
        } else if (field == QLatin1String("CAR02_ADRES")) {
            // Only addresses of the station's current company are offered.
            chooseIntoStation(
                StandardLookups::companyAddress(ConfigTanimQuery().value(QStringLiteral("CAR01_KEY1")).toInt()),
                [&](db::DataSet &station, const QVariantMap &chosen) {
                    station.setValue(QStringLiteral("CAR02_KEY1"), key(chosen, "CAR02_KEY"));
                },
                true);
        } else if (field == QLatin1String("GEN03_CAR_NO")) {
            // The driver is replaced only when the vehicle has one. Company and address are copied
            // together, and only when the vehicle has a company. If that vehicle has no address,
            // the station's address is cleared.
            chooseIntoStation(
                cardVehicleLookup(),
                [&](db::DataSet &station, const QVariantMap &chosen) {
                    station.setValue(QStringLiteral("GEN03_KEY"), key(chosen, "GEN03_KEY"));
                    if (!isEmptyValue(chosen.value(QStringLiteral("GEN04_KEY"))))
                        station.setValue(QStringLiteral("GEN04_KEY"), key(chosen, "GEN04_KEY"));
                    if (!isEmptyValue(chosen.value(QStringLiteral("CAR01_KEY1")))) {
                        station.setValue(QStringLiteral("CAR01_KEY1"), key(chosen, "CAR01_KEY1"));
                        station.setValue(QStringLiteral("CAR02_KEY1"), key(chosen, "CAR02_KEY1"));
                    }
                },
                false);
        } else {
            // Maps each remaining field to its look-up and to the key column that is both read
            // from the choice and written to the station. A field not in the map does nothing.
            const std::map<QString, std::pair<StandardLookup, const char *>> simple = {
                {QStringLiteral("GEN04_NAME"), {StandardLookups::driver(), "GEN04_KEY"}},
                {QStringLiteral("GEN05_NAME"), {StandardLookups::store(), "GEN05_KEY"}},
                {QStringLiteral("MAL01_NAME"), {StandardLookups::material(), "MAL01_KEY"}},
                {QStringLiteral("SQL01_REPORT_NAME"),
                 {StandardLookups::reportTemplate(Weighing::kTicketGroup.toInt()), "SQL01_KEY"}},
            };
            const auto found = simple.find(field);
            if (found == simple.end())
                return;
            const char *target = found->second.second;
            chooseIntoStation(
                found->second.first,
                [&](db::DataSet &station, const QVariantMap &chosen) {
                    station.setValue(QString::fromLatin1(target), key(chosen, target));
                },
                false);
        }
    });
}

void TVelmorForm::newEntry(const QString &menuKey)
{
    // Menu rights decide who may add master data from the station.
    m_temp->close();
    // The menu key goes through toInt before it enters the SQL, so a non-numeric key queries menu
    // 0.
    m_temp->setSelectSql(QStringLiteral("SELECT SYS01_KEY FROM SYS03_MENUERISIM WHERE SYS02_KEY=%1 AND "
                                        "SYS01_KEY=:SYS01_KEY")
                             .arg(menuKey.toInt()));
    m_temp->setParameter(QStringLiteral("SYS01_KEY"), context().userKey());
    m_temp->open();
    const bool granted = !m_temp->isEmpty();
    m_temp->close();
    // Puts firstAddress's query back before any return below, so m_temp is never left holding the
    // rights query.
    m_temp->setSelectSql(QStringLiteral(" SELECT CAR02_KEY FROM  CAR02_ADRESLER WHERE CAR01_KEY=:CAR01_KEY "));
    // Masters may always add. Any other user needs a rights row for this menu.
    if (!context().isMaster() && !granted)
        return;
    const QVariant inserted = addNewEntry(menuKey);
    // An empty key means nothing was added, so the station row is not touched.
    if (isEmptyValue(inserted) || ConfigTanimQuery().isEmpty())
        return;
    db::DataSet &row = ConfigTanimQuery();
    editRow(row);
    // A new company clears the address, because the old address belonged to the previous company.
    if (menuKey == kCompaniesKey) {
        row.setValue(QStringLiteral("CAR01_KEY1"), inserted.toInt());
        row.setValue(QStringLiteral("CAR02_KEY1"), QVariant());
    } else if (menuKey == kVehiclesKey) {
        db::DataSet tare(context().IBTransaction);
        tare.setSelectSql(QStringLiteral("SELECT GEN03_STD_TARA FROM  GEN03_CARS WHERE GEN03_KEY=:GEN03_KEY "));
        tare.setParameter(QStringLiteral("GEN03_KEY"), inserted.toInt());
        tare.open();
        // The vehicle's standard tare fills the first weighing only when it is positive. For
        // example, 7500 is written to GEN02_WEIGHING1, while 0 or a missing vehicle leaves it
        // unchanged.
        if (!tare.isEmpty() && tare.value(QStringLiteral("GEN03_STD_TARA")).toDouble() > 0)
            row.setValue(kFirstWeighing, tare.value(QStringLiteral("GEN03_STD_TARA")));
        row.setValue(QStringLiteral("GEN03_KEY"), inserted.toInt());
    } else {
        row.setValue(QStringLiteral("GEN04_KEY"), inserted.toInt());
    }
    row.post();
}

void TVelmorForm::recordButtonClick(GridColumn *column, int button)
{
    // Only button 0 of the records' company column is handled here. The grid's bindings handle
    // every other column.
    if (!column || button != 0 || column->fieldName() != QLatin1String("CAR01_NAME"))
        return;
    run([this] {
        if (IOIBQuery().isEmpty())
            return;
        const std::optional<QVariantMap> chosen = StandardLookups::company().request.run(context().IBTransaction, this);
        if (!chosen)
            return;
        // toInt turns a missing key into 0, and the first address of company 0 is then looked up.
        const QVariant company = chosen->value(QStringLiteral("CAR01_KEY")).toInt();
        db::DataSet &record = IOIBQuery();
        editRow(record);
        record.setValue(QStringLiteral("CAR01_KEY1"), company);
        // As on the card, a new company brings its first address with it.
        record.setValue(QStringLiteral("CAR02_KEY1"), firstAddress(company));
        record.post();
    });
}

} // namespace station
