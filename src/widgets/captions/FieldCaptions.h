#pragma once

namespace db {
class Transaction;
}

namespace widgets {

class GridBandedTableView;
class GridCardView;
class GridTableView;

// Caption a view's columns (or a card view's rows) from the field caption dictionary:
// each item is looked up by its current caption and, when a row is found, takes its
// shown text. Without a transaction the view's own data set's one is used.
void SetBandedTableViewCaptions(GridBandedTableView *view, db::Transaction *transaction = nullptr);
void SetTableViewCaptions(GridTableView *view, db::Transaction *transaction = nullptr);
void SetCardViewCaptions(GridCardView *view, db::Transaction *transaction = nullptr);

} // namespace widgets
