#pragma once

#include "widgets/kit/LookupBinding.h"

#include <QObject>

namespace db {
class Transaction;
}

namespace widgets {
class DataGrid;
class GridColumn;
} // namespace widgets

namespace widgets::kit {

// Wires a look-up binding into a grid in one call: the cell's buttons, its key, and both
// buttons' handlers, run under the guard whether pressed with the mouse or the key. Lives
// as a child of the grid.
class LookupCell : public QObject
{
    Q_OBJECT
public:
    static LookupCell *bind(DataGrid *grid, const LookupBinding &binding, db::Transaction &transaction);

    // What the buttons do, for callers that press them themselves.
    void choose();
    void clear();

private:
    LookupCell(DataGrid *grid, const LookupBinding &binding, db::Transaction &transaction);
    void buttonClicked(GridColumn *column, int button);

    DataGrid *m_grid;
    LookupBinding m_binding;
    db::Transaction &m_transaction;
};

} // namespace widgets::kit
