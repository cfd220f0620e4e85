/*
 * Configures a store master-data window over GEN05_STORE and lays out its grid. The data set is
 * preset with its key and the columns it writes back, and a callback fills in defaults for each
 * new row. The grid then shows the code, the name, an active flag edited as a check box, and the
 * user's first and last names as read-only columns.
 */
#include "masterdata/TStoreKartTanimForm.h"

#include "context/AppContext.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridBandedTableView.h"
#include "widgets/grid/GridColumn.h"
#include "widgets/kit/MasterTable.h"

namespace masterdata {

using widgets::GridColumn;
using widgets::kit::MasterTable;

TStoreKartTanimForm::TStoreKartTanimForm(context::AppContext &context, QWidget *parent)
    : MasterWindow(context, QStringLiteral("Stores 1.1"), parent)
    , StoreKartIBQuery(context.IBTransaction)
{
    setObjectName(QStringLiteral("TStoreKartTanimForm"));
    // Only the columns listed in stored are written back. SYS01_ADI and SYS01_SOYADI are not among
    // them, so they are shown read-only below.
    preset(StoreKartIBQuery,
           {.table = "GEN05_STORE",
            .key = "GEN05_KEY",
            .stored = {"GEN05_AKTIV", "GEN05_KEY", "GEN05_KOD", "GEN05_NAME", "SYS01_KEY"},
            .select = MasterTable::userJoinedSelect(QStringLiteral("GEN05_STORE"))})
        ->setNewRowDefaults([this] {
            db::DataSet &row = StoreKartIBQuery;
            row.setValue(QStringLiteral("SYS01_KEY"), this->context().userKey());
            // The default code is "ST" followed by the row's key, so key 42 gives "ST42". A key
            // that is not yet set converts to 0 and gives "ST0".
            row.setValue(QStringLiteral("GEN05_KOD"),
                         QStringLiteral("ST") + QString::number(row.value(QStringLiteral("GEN05_KEY")).toLongLong()));
            row.setValue(QStringLiteral("GEN05_AKTIV"), QStringLiteral("Y"));
        });

    StoreKartGrid =
        addGrid(StoreKartIBQuery, {.band = QStringLiteral("Stores"), .filterRow = false, .newItemRow = false});
    StoreKartGrid->setObjectName(QStringLiteral("StoreKartGrid"));
    widgets::GridBandedTableView *view = StoreKartGrid->bandedTableView();
    view->addBandColumn(QStringLiteral("GEN05_KOD"))->setWidth(117);
    view->addBandColumn(QStringLiteral("GEN05_NAME"))->setWidth(146);
    GridColumn *active = view->addBandColumn(QStringLiteral("GEN05_AKTIV"));
    active->setEditorKind(GridColumn::EditorKind::CheckBox);
    // A ticked box stores "Y" and a cleared one stores "N", matching the "Y" default set for new
    // rows.
    active->setCheckValues(QStringLiteral("Y"), QStringLiteral("N"));
    active->setWidth(107);
    view->addBandColumn(QStringLiteral("SYS01_ADI"))->setWidth(146);
    view->addBandColumn(QStringLiteral("SYS01_SOYADI"))->setWidth(434);
    // These come from the user join rather than the store table, so they are locked against
    // editing.
    view->column(QStringLiteral("SYS01_ADI"))->setReadOnly(true);
    view->column(QStringLiteral("SYS01_SOYADI"))->setReadOnly(true);
}

} // namespace masterdata
