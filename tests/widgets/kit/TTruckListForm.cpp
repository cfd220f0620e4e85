/*
 * Builds a truck list window from MasterWindow helpers alone: preset sets up the truck data set,
 * addGrid shows it with delete confirmation, and bindLookup makes the driver name a look-up cell
 * that writes GEN04_KEY.
 */
#include "TTruckListForm.h"

#include "context/AppContext.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridBandedTableView.h"
#include "widgets/kit/StandardLookups.h"

using namespace widgets::kit;

namespace kittest {

TTruckListForm::TTruckListForm(context::AppContext &context, QWidget *parent)
    : MasterWindow(context, "Trucks", parent)
    , TruckIBQuery(context.IBTransaction)
{
    // SYS01_ADI and GEN04_NAME come from the joins and are left out of the stored fields.
    preset(TruckIBQuery,
           {.table = "GEN03_CARS",
            .key = "GEN03_KEY",
            .stored = {"GEN03_KEY", "SYS01_KEY", "GEN04_KEY", "GEN03_CAR_NO", "GEN03_STD_TARA", "GEN03_AKTIV"},
            .select = "SELECT GEN03_CARS.*, SYS01_USERS.SYS01_ADI, GEN04_DRIVERS.GEN04_NAME FROM GEN03_CARS\n"
                      "LEFT OUTER JOIN SYS01_USERS ON (GEN03_CARS.SYS01_KEY = SYS01_USERS.SYS01_KEY)\n"
                      "LEFT OUTER JOIN GEN04_DRIVERS ON (GEN03_CARS.GEN04_KEY = GEN04_DRIVERS.GEN04_KEY)\n"
                      "ORDER BY GEN03_CAR_NO"})
        ->setNewRowDefaults([this] {
            // New rows start with tare 0 and active set to Y.
            TruckIBQuery.field("GEN03_STD_TARA") = 0;
            TruckIBQuery.field("GEN03_AKTIV") = "Y";
        });
    TruckGrid = addGrid(TruckIBQuery, {.band = "Trucks", .confirmDelete = true});
    widgets::GridBandedTableView *view = TruckGrid->bandedTableView();
    view->addBandColumn("GEN03_CAR_NO")->setWidth(100);
    view->addBandColumn("GEN03_STD_TARA")->setWidth(80);
    widgets::GridColumn *active = view->addBandColumn("GEN03_AKTIV");
    active->setEditorKind(widgets::GridColumn::EditorKind::CheckBox);
    // The check box maps to the stored values Y and N.
    active->setCheckValues("Y", "N");
    view->addBandColumn("GEN04_NAME")->setWidth(140);
    view->addBandColumn("SYS01_ADI")->setReadOnly(true);
    // Unlike LookupCell::bind, no transaction is passed here.
    bindLookup(TruckGrid,
               {.column = "GEN04_NAME",
                .target = "GEN04_KEY",
                .lookup = StandardLookups::driver(),
                .clearQuestion = "Clear Driver ? "});
}

} // namespace kittest
