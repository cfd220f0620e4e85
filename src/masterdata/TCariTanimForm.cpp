/*
 * Sets up the company window: a company query with the creating user's names joined in, and an
 * address query that follows it as its detail, each in its own banded grid. Each preset lists the
 * fields written back, which leaves out the joined names. New rows get codes built from their
 * keys. New companies also get today's dates and the active flag. New addresses take the key of
 * the company current when they are started.
 */
#include "masterdata/TCariTanimForm.h"

#include "context/AppContext.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridBandedTableView.h"
#include "widgets/grid/GridColumn.h"

#include <QDate>

namespace masterdata {

namespace {

using widgets::GridColumn;

// Lists companies by name, with a left join so a company whose SYS01_KEY matches no user still
// appears, just with empty user names.
const QString kSelect =
    QStringList{
        QStringLiteral("SELECT "),
        QStringLiteral("CAR01_FIRMALAR.*,"),
        QStringLiteral("SYS01_USERS.SYS01_ADI,"),
        QStringLiteral("SYS01_USERS.SYS01_SOYADI"),
        QStringLiteral("FROM"),
        QStringLiteral("CAR01_FIRMALAR"),
        QStringLiteral("LEFT OUTER JOIN SYS01_USERS ON ( CAR01_FIRMALAR.SYS01_KEY = SYS01_USERS.SYS01_KEY)"),
        QStringLiteral("ORDER BY"),
        QStringLiteral("CAR01_NAME"),
    }
        .join(QLatin1Char('\n'));

// Only the addresses of one company, picked by the :CAR01_KEY parameter.
const QString kAddressSelect = QStringLiteral("SELECT * FROM CAR02_ADRESLER \nWHERE CAR01_KEY=:CAR01_KEY");
// Re-reads one address by its own key, listing exactly the fields the preset stores.
const QString kAddressRefresh =
    QStringLiteral("SELECT CAR01_KEY, CAR02_ADRES, CAR02_CITY, CAR02_KEY, CAR02_KOD, CAR02_PERSONS, SYS01_KEY\n"
                   "FROM CAR02_ADRESLER\nWHERE CAR02_KEY = :CAR02_KEY");

} // namespace

TCariTanimForm::TCariTanimForm(context::AppContext &context, QWidget *parent)
    : MasterWindow(context, QStringLiteral("Company"), parent)
    , CariTanimQuery(context.IBTransaction)
    , AdresIBQuery(context.IBTransaction)
{
    setObjectName(QStringLiteral("TCariTanimForm"));
    // The stored list omits SYS01_ADI and SYS01_SOYADI, which come only from the join. Save stamps
    // CAR01_UP_DATE.
    preset(CariTanimQuery,
           {.table = "CAR01_FIRMALAR",
            .key = "CAR01_KEY",
            .stored = {"CAR01_KEY", "SYS01_KEY", "SQL01_KEY", "CAR01_VD_NO", "CAR01_KOD", "CAR01_NAME", "CAR01_CR_DATE",
                       "CAR01_UP_DATE", "CAR01_PERSONS", "CAR01_TELS", "CAR01_FAXS", "CAR01_VD", "CAR01_AKTIV",
                       "CAR01_TEXT1", "CAR01_TEXT2", "CAR01_VALUE1", "CAR01_VALUE2"},
            .select = kSelect,
            .updateDate = "CAR01_UP_DATE"})
        ->setNewRowDefaults([this] {
            db::DataSet &row = CariTanimQuery;
            row.setValue(QStringLiteral("CAR01_KOD"),
                         QStringLiteral("CR") + QString::number(row.value(QStringLiteral("CAR01_KEY")).toLongLong()));
            row.setValue(QStringLiteral("CAR01_UP_DATE"), QDate::currentDate());
            row.setValue(QStringLiteral("CAR01_CR_DATE"), QDate::currentDate());
            row.setValue(QStringLiteral("CAR01_AKTIV"), QStringLiteral("Y"));
        });

    // An address keeps the user who wrote it first: no stamp.
    preset(
        AdresIBQuery,
        {.table = "CAR02_ADRESLER",
         .key = "CAR02_KEY",
         .stored = {"CAR01_KEY", "CAR02_ADRES", "CAR02_CITY", "CAR02_KEY", "CAR02_KOD", "CAR02_PERSONS", "SYS01_KEY"},
         .select = kAddressSelect,
         .stampUser = false})
        ->setNewRowDefaults([this] {
            db::DataSet &row = AdresIBQuery;
            // Copies the key of the company row current at the moment the address is started, so
            // an address is always filed under the company shown above it.
            row.setValue(QStringLiteral("CAR01_KEY"), CariTanimQuery.value(QStringLiteral("CAR01_KEY")));
            row.setValue(QStringLiteral("CAR02_KOD"),
                         QStringLiteral("AD") + QString::number(row.value(QStringLiteral("CAR02_KEY")).toLongLong()));
        });
    AdresIBQuery.setRefreshSql(kAddressRefresh);
    // Makes the address query follow the company query, which is the source of the company key its
    // select filters by.
    AdresIBQuery.setMaster(&CariTanimQuery);

    // Deleting a company asks for confirmation first.
    CariGrid = addGrid(CariTanimQuery, {.band = QStringLiteral("Company"), .confirmDelete = true});
    CariGrid->setObjectName(QStringLiteral("CariGrid"));
    // The address grid has no filter row, no new-item row and no incremental search.
    AdresGrid = addGrid(
        AdresIBQuery,
        {.band = QStringLiteral("Adress"), .filterRow = false, .newItemRow = false, .incrementalSearch = false});
    AdresGrid->setObjectName(QStringLiteral("AdresGrid"));
    // Columns are added only after both grids exist, because each helper reads its grid's banded
    // view.
    addCompanyColumns();
    addAddressColumns();
}

void TCariTanimForm::addCompanyColumns()
{
    widgets::GridBandedTableView *view = CariGrid->bandedTableView();
    view->addBandColumn(QStringLiteral("CAR01_KOD"))->setWidth(139);
    view->addBandColumn(QStringLiteral("CAR01_NAME"))->setWidth(220);
    view->addBandColumn(QStringLiteral("CAR01_VD"));
    view->addBandColumn(QStringLiteral("CAR01_VD_NO"))->setWidth(215);
    view->addBandColumn(QStringLiteral("CAR01_CR_DATE"));
    view->addBandColumn(QStringLiteral("CAR01_UP_DATE"));
    view->addBandColumn(QStringLiteral("CAR01_PERSONS"));
    view->addBandColumn(QStringLiteral("CAR01_TELS"));
    view->addBandColumn(QStringLiteral("CAR01_FAXS"));
    // Shown as the letter it holds, not as a check box.
    view->addBandColumn(QStringLiteral("CAR01_AKTIV"));
    // Joined names are never written back.
    view->addBandColumn(QStringLiteral("SYS01_ADI"))->setReadOnly(true);
    view->addBandColumn(QStringLiteral("SYS01_SOYADI"))->setReadOnly(true);
    view->addBandColumn(QStringLiteral("CAR01_TEXT1"))->setWidth(100);
    view->addBandColumn(QStringLiteral("CAR01_TEXT2"))->setWidth(100);
    // Both value fields edit through a calculator editor.
    view->addBandColumn(QStringLiteral("CAR01_VALUE1"))->setEditorKind(GridColumn::EditorKind::Calc);
    view->addBandColumn(QStringLiteral("CAR01_VALUE2"))->setEditorKind(GridColumn::EditorKind::Calc);
}

void TCariTanimForm::addAddressColumns()
{
    widgets::GridBandedTableView *view = AdresGrid->bandedTableView();
    view->addBandColumn(QStringLiteral("CAR02_KOD"))->setWidth(95);
    view->addBandColumn(QStringLiteral("CAR02_ADRES"))->setWidth(283);
    view->addBandColumn(QStringLiteral("CAR02_PERSONS"))->setWidth(282);
    view->addBandColumn(QStringLiteral("CAR02_CITY"));
}

} // namespace masterdata
