/*
 * Sets up the driver window over one query of GEN04_DRIVERS with the creating user's names joined
 * in for display. Only the driver's own fields are stored. New drivers get the current user and
 * start active.
 */
#include "masterdata/TDriversKartTanimForm.h"

#include "context/AppContext.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridBandedTableView.h"
#include "widgets/grid/GridColumn.h"
#include "widgets/kit/MasterTable.h"

namespace masterdata {

using widgets::GridColumn;
using widgets::kit::MasterTable;

TDriversKartTanimForm::TDriversKartTanimForm(context::AppContext &context, QWidget *parent)
    : MasterWindow(context, QStringLiteral("Drivers 1.1"), parent)
    , DriversKartIBQuery(context.IBTransaction)
{
    setObjectName(QStringLiteral("TDriversKartTanimForm"));
    // The select comes from the shared helper that joins the user table onto GEN04_DRIVERS, which
    // is where the SYS01_ADI and SYS01_SOYADI columns come from.
    preset(
        DriversKartIBQuery,
        {.table = "GEN04_DRIVERS",
         .key = "GEN04_KEY",
         .stored = {"GEN04_AKTIV", "GEN04_EGN", "GEN04_GSM", "GEN04_KEY", "GEN04_LAST_NAME", "GEN04_NAME", "SYS01_KEY"},
         .select = MasterTable::userJoinedSelect(QStringLiteral("GEN04_DRIVERS"))})
        ->setNewRowDefaults([this] {
            // The user is stamped when the row is started, not when it is saved.
            DriversKartIBQuery.setValue(QStringLiteral("SYS01_KEY"), this->context().userKey());
            DriversKartIBQuery.setValue(QStringLiteral("GEN04_AKTIV"), QStringLiteral("Y"));
        });

    // A new row starts as soon as the new-row line gets focus.
    DriversKartGrid =
        addGrid(DriversKartIBQuery,
                {.band = QStringLiteral("Drivers"), .newRowStart = widgets::GridHeader::NewRowStart::OnFocus});
    DriversKartGrid->setObjectName(QStringLiteral("DriversKartGrid"));
    widgets::GridBandedTableView *view = DriversKartGrid->bandedTableView();
    view->addBandColumn(QStringLiteral("GEN04_NAME"))->setWidth(115);
    view->addBandColumn(QStringLiteral("GEN04_LAST_NAME"))->setWidth(115);
    view->addBandColumn(QStringLiteral("GEN04_EGN"))->setWidth(89);
    view->addBandColumn(QStringLiteral("GEN04_GSM"))->setWidth(130);
    // The check box stores "Y" when checked and "N" when not, matching the default set above.
    GridColumn *active = view->addBandColumn(QStringLiteral("GEN04_AKTIV"));
    active->setEditorKind(GridColumn::EditorKind::CheckBox);
    active->setCheckValues(QStringLiteral("Y"), QStringLiteral("N"));
    active->setWidth(89);
    view->addBandColumn(QStringLiteral("SYS01_ADI"))->setWidth(117);
    view->addBandColumn(QStringLiteral("SYS01_SOYADI"))->setWidth(335);
    // Read-only because these names come from the join and are not in the stored list.
    view->column(QStringLiteral("SYS01_ADI"))->setReadOnly(true);
    view->column(QStringLiteral("SYS01_SOYADI"))->setReadOnly(true);
}

} // namespace masterdata
