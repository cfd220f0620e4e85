/*
 * Keeps band captions only in the grid header: each change reads the header's caption list, edits
 * a copy and sets it back. Band clicks in the header are passed on as bandHeaderClicked.
 */
#include "widgets/grid/GridBandedTableView.h"

namespace widgets {

GridBandedTableView::GridBandedTableView(GridModel *model, QWidget *parent) : GridTableView(model, parent)
{
    gridHeader()->setBandsVisible(true);
    connect(gridHeader(), &GridHeader::bandClicked, this, &GridBandedTableView::bandHeaderClicked);
}

int GridBandedTableView::addBand(const QString &caption)
{
    QStringList captions = gridHeader()->bands();
    captions.append(caption);
    gridHeader()->setBands(captions);
    // The new band's index is the last one, e.g. 2 when two bands already existed.
    return int(captions.size()) - 1;
}

void GridBandedTableView::setBandCaption(int band, const QString &caption)
{
    QStringList captions = gridHeader()->bands();
    if (band < 0 || band >= captions.size())
        return;
    captions[band] = caption;
    gridHeader()->setBands(captions);
}

GridColumn *GridBandedTableView::addBandColumn(const QString &fieldName, int band)
{
    GridColumn *column = addColumn(fieldName);
    column->setBandIndex(band);
    return column;
}

} // namespace widgets
