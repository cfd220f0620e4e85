#pragma once

#include "widgets/grid/GridTableView.h"

namespace widgets {

// A table view whose columns stand under bands: each band has a caption and spans the
// columns that name it.
class GridBandedTableView : public GridTableView
{
    Q_OBJECT
public:
    explicit GridBandedTableView(GridModel *model, QWidget *parent = nullptr);

    int addBand(const QString &caption);
    QStringList bands() const { return gridHeader()->bands(); }
    void setBandCaption(int band, const QString &caption);
    // Adds a column under a band (the first band when none is given).
    GridColumn *addBandColumn(const QString &fieldName, int band = 0);

signals:
    void bandHeaderClicked(int band);
};

} // namespace widgets
