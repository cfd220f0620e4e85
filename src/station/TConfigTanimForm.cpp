/*
 * Edits GEN02_CONFIG station rows in a card grid. kSelect adds the company and address names,
 * kStored lists the columns written back, and new rows get serial-link defaults. When the data set
 * opens, scrolls, changes, posts, cancels or deletes, showLinkRows shows either the serial fields
 * or the TCP port. The company and address rows are read-only buttons whose lookups write
 * CAR01_KEY and CAR02_KEY and post the row at once. Choosing a company also takes its first
 * address, or clears the address and warns when it has none.
 */
#include "station/TConfigTanimForm.h"

#include "context/AppContext.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridCardView.h"
#include "widgets/grid/GridColumn.h"
#include "widgets/kit/StandardLookups.h"
#include "widgets/messages/MessageWindows.h"

namespace station {

namespace {

using widgets::GridColumn;
using widgets::kit::StandardLookups;

// Joins the company and address through CAR01_KEY and CAR02_KEY, and adds the address's city for
// the read-only city row.
const QString kSelect =
    QStringList{
        QStringLiteral("SELECT "),
        QStringLiteral("  GEN02_CONFIG.*,"),
        QStringLiteral("  CAR01_FIRMALAR.CAR01_NAME,"),
        QStringLiteral("  CAR01_FIRMALAR.CAR01_KOD,"),
        QStringLiteral("  CAR02_ADRESLER.CAR02_CITY,"),
        QStringLiteral("  CAR02_ADRESLER.CAR02_ADRES"),
        QStringLiteral("FROM"),
        QStringLiteral("  GEN02_CONFIG"),
        QStringLiteral("  LEFT OUTER JOIN CAR01_FIRMALAR ON (GEN02_CONFIG.CAR01_KEY = CAR01_FIRMALAR.CAR01_KEY)"),
        QStringLiteral("  LEFT OUTER JOIN CAR02_ADRESLER ON (GEN02_CONFIG.CAR02_KEY = CAR02_ADRESLER.CAR02_KEY)"),
    }
        .join(QLatin1Char('\n'));

// The joined names and the city are missing here, so they are shown but never written.
const QStringList kStored = {
    QStringLiteral("GEN02_KEY"),         QStringLiteral("SYS01_KEY"),          QStringLiteral("MAL01_KEY"),
    QStringLiteral("CAR01_KEY"),         QStringLiteral("CAR01_KEY1"),         QStringLiteral("CAR02_KEY"),
    QStringLiteral("CAR02_KEY1"),        QStringLiteral("SQL01_KEY"),          QStringLiteral("GEN03_KEY"),
    QStringLiteral("GEN04_KEY"),         QStringLiteral("GEN05_KEY"),          QStringLiteral("GEN02_NAME"),
    QStringLiteral("GEN02_COPY_LENGTH"), QStringLiteral("GEN02_BEGIN_PACKET"), QStringLiteral("GEN02_SEND_QUERY"),
    QStringLiteral("GEN02_QUERY_TIME"),  QStringLiteral("GEN02_END_PACKET"),   QStringLiteral("GEN02_COPY_FROM"),
    QStringLiteral("GEN02_BAUT_RATE"),   QStringLiteral("GEN02_COM_PORTNO"),   QStringLiteral("GEN02_WEIGHING1"),
    QStringLiteral("GEN02_WEIGHING2"),   QStringLiteral("GEN02_IOWHERE"),      QStringLiteral("GEN02_IO"),
    QStringLiteral("GEN02_NOT"),         QStringLiteral("GEN02_TCP_PORTNO"),   QStringLiteral("GEN02_ACTIVE_PORT"),
};

// Stored as condition text in GEN02_IOWHERE; it is the default for new rows and the first choice
// in that combo.
const QString kTodaysUnprinted = QStringLiteral("MAL02_CR_DATE = CURRENT_DATE  AND  MAL02_ISPRINT = 'H'");
const QString kSerial = QStringLiteral("S");
// Shown only for a serial row; GEN02_TCP_PORTNO is shown in the opposite case.
const QStringList kSerialRows = {QStringLiteral("GEN02_COM_PORTNO"), QStringLiteral("GEN02_END_PACKET"),
                                 QStringLiteral("GEN02_BEGIN_PACKET"), QStringLiteral("GEN02_BAUT_RATE")};

// The row to write into: the one under edit stays so, a saved one goes into edit.
void editRow(db::DataSet &row)
{
    if (!row.isEditing())
        row.edit();
}

} // namespace

TConfigTanimForm::TConfigTanimForm(context::AppContext &context, QWidget *parent)
    : MasterWindow(context, QStringLiteral("Config 1.1"), parent)
    , ConfigTanimQuery(context.IBTransaction)
    , TempIBQuery(context.IBTransaction)
{
    setObjectName(QStringLiteral("TConfigTanimForm"));
    // The callback fills the name and the link defaults whenever the data set starts a new row.
    preset(ConfigTanimQuery, {.table = "GEN02_CONFIG", .key = "GEN02_KEY", .stored = kStored, .select = kSelect})
        ->setNewRowDefaults([this] { newRowDefaults(); });
    // The refresh re-reads only the current key through the same joins, so the names are current
    // after a post.
    ConfigTanimQuery.setRefreshSql(kSelect + QStringLiteral("\nwhere\n  GEN02_KEY = :GEN02_KEY"));
    // Lists the addresses of one company; the company lookup takes the first row it returns.
    TempIBQuery.setSelectSql(QStringLiteral(" SELECT CAR02_KEY FROM  CAR02_ADRESLER WHERE CAR01_KEY=:CAR01_KEY "));

    // confirmDelete makes the navigator ask before deleting a station row.
    Config_cxGrid = addCard(ConfigTanimQuery, {.cardWidth = 587, .captionWidth = 140, .confirmDelete = true});
    Config_cxGrid->setObjectName(QStringLiteral("Config_cxGrid"));
    Config_cxGridDBCardView = Config_cxGrid->cardView();
    Config_cxGridDBCardView->setObjectName(QStringLiteral("Config_cxGridDBCardView"));
    addRows();

    // Each of these can change the current row or its link kind, so each one re-evaluates the
    // visible link rows.
    for (auto signal : {&db::DataSet::afterOpen, &db::DataSet::afterScroll, &db::DataSet::afterInsert,
                        &db::DataSet::afterPost, &db::DataSet::afterCancel, &db::DataSet::afterDelete})
        connect(&ConfigTanimQuery, signal, this, &TConfigTanimForm::showLinkRows);
    // dataChanged covers an edit of GEN02_ACTIVE_PORT in a row not yet posted, so the rows switch
    // at once.
    connect(&ConfigTanimQuery, &db::DataSet::dataChanged, this, &TConfigTanimForm::showLinkRows);
    connect(Config_cxGrid, &widgets::DataGrid::buttonClicked, this, &TConfigTanimForm::cardButtonClick);
}

void TConfigTanimForm::addRows()
{
    widgets::GridCardView *card = Config_cxGridDBCardView;
    const auto combo = [card](const char *field, const QStringList &items) {
        GridColumn *row = card->addRow(QString::fromLatin1(field));
        row->setEditorKind(GridColumn::EditorKind::ComboBox);
        row->setItems(items, true);
        return row;
    };
    const auto lookup = [card](const char *field) {
        GridColumn *row = card->addRow(QString::fromLatin1(field));
        row->setEditorKind(GridColumn::EditorKind::ButtonEdit);
        // One default button, index 0, which is the one cardButtonClick answers.
        row->setButtons({GridColumn::Button{}});
        // A joined name is never written; the button changes the key behind it.
        row->setReadOnly(true);
        return row;
    };

    card->addRow(QStringLiteral("GEN02_KEY"))->setEditorKind(GridColumn::EditorKind::Label);
    card->addRow(QStringLiteral("GEN02_NAME"));
    // showLinkRows treats only the exact "S" as serial, so "T" or any other value shows the TCP
    // port.
    combo("GEN02_ACTIVE_PORT", {QStringLiteral("S"), QStringLiteral("T")});
    card->addRow(QStringLiteral("GEN02_TCP_PORTNO"));
    QStringList ports;
    // Offers COM1 through COM9.
    for (int port = 1; port <= 9; ++port)
        ports << QStringLiteral("COM%1").arg(port);
    combo("GEN02_COM_PORTNO", ports);
    combo("GEN02_BAUT_RATE",
          {QStringLiteral("2400"), QStringLiteral("4800"), QStringLiteral("9600"), QStringLiteral("14400"),
           QStringLiteral("19200")});
    card->addRow(QStringLiteral("GEN02_BEGIN_PACKET"));
    card->addRow(QStringLiteral("GEN02_END_PACKET"));
    // The query text and period stay in kStored but are hidden from the card.
    card->addRow(QStringLiteral("GEN02_SEND_QUERY"))->setVisible(false);
    card->addRow(QStringLiteral("GEN02_QUERY_TIME"))->setVisible(false);
    card->addRow(QStringLiteral("GEN02_COPY_FROM"));
    card->addRow(QStringLiteral("GEN02_COPY_LENGTH"));
    lookup("CAR01_NAME");
    lookup("CAR02_ADRES");
    // The city comes from the join only and is not a stored column.
    card->addRow(QStringLiteral("CAR02_CITY"))->setReadOnly(true);
    // Three choices, the last an empty text.
    combo("GEN02_IOWHERE", {kTodaysUnprinted, QStringLiteral("MAL02_CR_DATE = CURRENT_DATE "), QString()});
}

void TConfigTanimForm::FormShow()
{
    // The base show runs first; then the company row's caption gets a fixed prefix and the card
    // takes focus.
    MasterWindow::FormShow();
    GridColumn *company = Config_cxGridDBCardView->row(QStringLiteral("CAR01_NAME"));
    company->setCaption(QStringLiteral("Velmor ") + company->caption());
    Config_cxGridDBCardView->setFocus();
}

void TConfigTanimForm::newRowDefaults()
{
    db::DataSet &row = ConfigTanimQuery;
    // The name follows the key, e.g. key 12 gives "ST12"; a key still null here reads as 0 and
    // gives "ST0".
    row.setValue(QStringLiteral("GEN02_NAME"),
                 QStringLiteral("ST") + QString::number(row.value(QStringLiteral("GEN02_KEY")).toLongLong()));
    // The current user is recorded on the new row.
    row.setValue(QStringLiteral("SYS01_KEY"), context().userKey());
    row.setValue(QStringLiteral("GEN02_IOWHERE"), kTodaysUnprinted);
    row.setValue(QStringLiteral("GEN02_COM_PORTNO"), QStringLiteral("COM1"));
    row.setValue(QStringLiteral("GEN02_BAUT_RATE"), QStringLiteral("9600"));
    row.setValue(QStringLiteral("GEN02_END_PACKET"), QStringLiteral("#13+#10"));
    // New rows start as serial links on COM1 at 9600, so the serial rows show first.
    row.setValue(QStringLiteral("GEN02_ACTIVE_PORT"), kSerial);
}

void TConfigTanimForm::showLinkRows()
{
    // Only the exact "S" is serial here; the station window reads the first letter.
    const bool serial = ConfigTanimQuery.isActive() && !ConfigTanimQuery.isEmpty() &&
        ConfigTanimQuery.value(QStringLiteral("GEN02_ACTIVE_PORT")).toString() == kSerial;
    for (const QString &field : kSerialRows)
        Config_cxGridDBCardView->row(field)->setVisible(serial);
    Config_cxGridDBCardView->row(QStringLiteral("GEN02_TCP_PORTNO"))->setVisible(!serial);
}

void TConfigTanimForm::cardButtonClick(GridColumn *row, int button)
{
    // Only the first button acts; a null row or any other button is ignored.
    if (!row || button != 0)
        return;
    // Only the company and address rows have lookups; a button on any other row does nothing.
    if (row->fieldName() == QLatin1String("CAR01_NAME"))
        guard([this] { mainCompanyLookup(); });
    else if (row->fieldName() == QLatin1String("CAR02_ADRES"))
        guard([this] { mainAddressLookup(); });
}

void TConfigTanimForm::mainCompanyLookup()
{
    const widgets::kit::StandardLookup lookup = StandardLookups::company();
    const auto chosen = lookup.request.run(context().IBTransaction, this);
    // A cancelled lookup changes nothing and posts nothing.
    if (!chosen)
        return;
    const QVariant company = chosen->value(lookup.readBack);
    // Edit starts only after a choice, so a cancel leaves a saved row untouched.
    editRow(ConfigTanimQuery);
    ConfigTanimQuery.setValue(QStringLiteral("CAR01_KEY"), company);
    // The query is closed, given the chosen company and reopened, so it lists only that company's
    // addresses.
    TempIBQuery.close();
    TempIBQuery.setParameter(QStringLiteral("CAR01_KEY"), company);
    TempIBQuery.open();
    // A company without addresses leaves CAR02_KEY null and shows a 4000 ms warning; the company
    // is still saved.
    if (TempIBQuery.isEmpty()) {
        ConfigTanimQuery.setValue(QStringLiteral("CAR02_KEY"), QVariant());
        widgets::ShowWarningMsg(QStringLiteral("Need Campany Address."), 4000);
    } else {
        // When the company has several addresses, the first row the query returns is taken.
        ConfigTanimQuery.setValue(QStringLiteral("CAR02_KEY"), TempIBQuery.value(QStringLiteral("CAR02_KEY")));
    }
    TempIBQuery.close();
    // Posted at once, without waiting for the navigator.
    ConfigTanimQuery.post();
}

void TConfigTanimForm::mainAddressLookup()
{
    // Addresses are offered for the row's current company; a null CAR01_KEY reads as 0 through
    // toInt.
    const widgets::kit::StandardLookup lookup =
        StandardLookups::companyAddress(ConfigTanimQuery.value(QStringLiteral("CAR01_KEY")).toInt());
    const auto chosen = lookup.request.run(context().IBTransaction, this);
    if (!chosen)
        return;
    editRow(ConfigTanimQuery);
    ConfigTanimQuery.setValue(QStringLiteral("CAR02_KEY"), chosen->value(lookup.readBack));
    // Posted at once, like the company choice.
    ConfigTanimQuery.post();
}

} // namespace station
