/*
 * Binds a look-up to one grid column. The constructor gives the column an ellipsis button (and a
 * "-" caption button when there is a clear question) and connects the grid's buttonClicked. Clicks
 * on that column run choose for button 0, or clear for any other button, under Guard. Both put the
 * grid's data set into edit or append, write the target and the alsoCleared fields, and post.
 */
#include "widgets/kit/LookupCell.h"

#include "db/DataSet.h"
#include "db/Error.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridColumn.h"
#include "widgets/grid/GridModel.h"
#include "widgets/kit/Guard.h"
#include "widgets/messages/MessageWindows.h"

namespace widgets::kit {

namespace {

// The row to write into: the current one, or a new one when there is none.
void editOrAppend(db::DataSet &dataSet)
{
    // An edit already open is written into as it is.
    if (dataSet.isEditing())
        return;
    // An empty list has no row to edit, so a new one is appended.
    if (dataSet.recordCount() == 0)
        dataSet.append();
    else
        dataSet.edit();
}

} // namespace

LookupCell *LookupCell::bind(DataGrid *grid, const LookupBinding &binding, db::Transaction &transaction)
{
    return new LookupCell(grid, binding, transaction);
}

LookupCell::LookupCell(DataGrid *grid, const LookupBinding &binding, db::Transaction &transaction)
    : QObject(grid)
    , m_grid(grid)
    , m_binding(binding)
    , m_transaction(transaction)
{
    // Maps the field name to the model's column. With no such column, db::Error is thrown and bind
    // creates nothing.
    const int column = grid->gridModel()->columnOfField(binding.column);
    GridColumn *cell = grid->gridModel()->column(column);
    if (!cell)
        throw db::Error(QStringLiteral("look-up"), QStringLiteral("No column \"%1\" to bind").arg(binding.column));
    // The ellipsis is button 0 and "-" is button 1, matching the test in buttonClicked.
    QList<GridColumn::Button> buttons = {{GridColumn::ButtonKind::Ellipsis, {}, {}}};
    if (!binding.clearQuestion.isEmpty())
        buttons.append({GridColumn::ButtonKind::Caption, QStringLiteral("-"), {}});
    cell->setButtons(buttons);
    cell->setButtonKey(binding.key);
    // A cell that shows a joined name is filled through its buttons only; typed text would
    // never be written.
    if (binding.column.compare(binding.target, Qt::CaseInsensitive) != 0)
        cell->setReadOnly(true);
    connect(grid, &DataGrid::buttonClicked, this, &LookupCell::buttonClicked);
}

void LookupCell::buttonClicked(GridColumn *column, int button)
{
    // The grid reports button clicks for every column; only this binding's column is handled here.
    if (!column || column->fieldName().compare(m_binding.column, Qt::CaseInsensitive) != 0)
        return;
    // The grid's data set is watched, so on an error an edit that choose or clear started is
    // cancelled.
    Guard::run(m_grid->window(), {m_grid->dataSet()}, [this, button] {
        if (button == 0)
            choose();
        else
            clear();
    });
}

void LookupCell::choose()
{
    db::DataSet &row = *m_grid->dataSet();
    // When lookupForRow is set, it is built from the current row at each click and takes
    // precedence.
    const StandardLookup lookup = m_binding.lookupForRow ? m_binding.lookupForRow(row) : m_binding.lookup;
    const auto chosen = lookup.request.run(m_transaction, m_grid->window());
    // An empty result (the look-up was not confirmed) leaves the row untouched.
    if (!chosen)
        return;
    editOrAppend(row);
    row.setValue(m_binding.target, chosen->value(lookup.readBack));
    for (const QString &field : m_binding.alsoCleared)
        row.setValue(field, QVariant());
    // alsoSet runs after the clears, so it may refill a cleared field.
    if (m_binding.alsoSet)
        m_binding.alsoSet(row, *chosen);
    row.post();
    // Runs only after a successful post; a failed post goes to Guard instead.
    if (m_binding.afterChosen)
        m_binding.afterChosen();
}

void LookupCell::clear()
{
    db::DataSet &row = *m_grid->dataSet();
    // Nothing is cleared on an empty list, and answering No leaves the row unchanged.
    if (row.recordCount() == 0 || !AskYesNoMsg(m_binding.clearQuestion))
        return;
    editOrAppend(row);
    row.setValue(m_binding.target, QVariant());
    for (const QString &field : m_binding.alsoCleared)
        row.setValue(field, QVariant());
    row.post();
}

} // namespace widgets::kit
