/*
 * Replaces grid column or card row captions with display names from the field caption dictionary.
 * Each item's current caption is the lookup key, and an item with no dictionary row keeps its
 * caption.
 */
#include "widgets/captions/FieldCaptions.h"

#include "db/DataSet.h"
#include "widgets/captions/FieldCaptionLookup.h"
#include "widgets/captions/WaitCursor.h"
#include "widgets/grid/GridBandedTableView.h"
#include "widgets/grid/GridCardView.h"
#include "widgets/grid/GridColumn.h"

namespace widgets {

namespace {

void caption(const QList<GridColumn *> &items, db::DataSet *dataSet, db::Transaction *transaction)
{
    // With neither a transaction nor a data set, nothing is done.
    if (!transaction && !dataSet)
        return;
    WaitCursor wait;
    // An explicit transaction wins over the view's data set, and one lookup statement serves every
    // item.
    FieldCaptionLookup lookup(transaction ? *transaction : dataSet->transaction());
    for (GridColumn *item : items) {
        if (const auto display = lookup.display(item->caption()))
            item->setCaption(*display);
    }
}

} // namespace

void SetBandedTableViewCaptions(GridBandedTableView *view, db::Transaction *transaction)
{
    caption(view->columns(), view->dataSet(), transaction);
}

void SetTableViewCaptions(GridTableView *view, db::Transaction *transaction)
{
    caption(view->columns(), view->dataSet(), transaction);
}

void SetCardViewCaptions(GridCardView *view, db::Transaction *transaction)
{
    caption(view->rows(), view->dataSet(), transaction);
}

} // namespace widgets
