/*
 * Builds a card-view DataGrid bound to the given data set, set up from the preset's fields. The
 * grid is parented to the caller's widget.
 */
#include "widgets/kit/CardPreset.h"

#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridCardView.h"
#include "widgets/grid/GridNavigator.h"

namespace widgets::kit {

widgets::DataGrid *CardPreset::make(db::DataSet &dataSet, QWidget *parent) const
{
    auto *grid = new widgets::DataGrid(widgets::DataGrid::ViewKind::Card, parent);
    grid->setDataSet(&dataSet);
    // Auto-edit is on, so typing into a card starts the row's edit. The banded table preset turns
    // it off.
    grid->setAutoEdit(true);
    widgets::GridCardView *card = grid->cardView();
    card->setCardWidth(cardWidth);
    card->setCaptionWidth(captionWidth);
    // The info panel and delete confirmation are still set while the navigator is hidden, so
    // showing it later keeps them.
    grid->navigator()->setVisible(navigator);
    grid->navigator()->setInfoPanelVisible(infoPanel);
    grid->navigator()->setConfirmDelete(confirmDelete);
    // A card view has no filter to build.
    grid->navigator()->setButtonVisible(widgets::GridNavigator::Button::Filter, false);
    return grid;
}

} // namespace widgets::kit
