/*
 * Builds a banded-table DataGrid bound to the data set, with one band named by the preset and the
 * view's options taken from its fields. The grid is parented to the caller's widget.
 */
#include "widgets/kit/GridPreset.h"

#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridBandedTableView.h"
#include "widgets/grid/GridNavigator.h"

namespace widgets::kit {

DataGrid *GridPreset::make(db::DataSet &dataSet, QWidget *parent) const
{
    auto *grid = new DataGrid(DataGrid::ViewKind::BandedTable, parent);
    grid->setDataSet(&dataSet);
    // Auto-edit is off: a row enters edit only through the navigator or the new-item row.
    grid->setAutoEdit(false);
    GridBandedTableView *view = grid->bandedTableView();
    view->addBand(band);
    view->setEnterMovesToNextCell(true);
    view->setIncrementalSearch(incrementalSearch);
    view->setGroupByBoxVisible(false);
    view->setQuickCustomization(true);
    view->setHeaderAutoHeight(false);
    // The filter row and new-item row are shown per the flags, each given its marker text.
    // newRowStart decides when typing in the new-item row starts a row.
    view->setFilterRowVisible(filterRow, QStringLiteral("(?)"));
    view->setNewItemRowVisible(newItemRow, QStringLiteral("(+)"), newRowStart);
    grid->navigator()->setConfirmDelete(confirmDelete);
    grid->navigator()->setButtonVisible(GridNavigator::Button::Filter, navigatorFilterButton);
    return grid;
}

} // namespace widgets::kit
