#include "reports/ConditionWindows.h"

#include "context/AppContext.h"
#include "core/sql/SqlTextUtils.h"
#include "widgets/captions/FieldCaptions.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridModel.h"
#include "widgets/grid/GridTableView.h"
#include "widgets/messages/MessageWindows.h"

namespace reports {

namespace {

constexpr int kWidestColumn = 150;

} // namespace

ConditionWindows::ConditionWindows(context::AppContext &context, QWidget *owner) : m_context(context), m_owner(owner)
{
    m_tables.onWarning = [](const QString &text, int milliseconds) { widgets::ShowWarningMsg(text, milliseconds); };
}

QString ConditionWindows::tableNames(const QString &script)
{
    return m_tables.GetTableNamesInSQL(script);
}

ConditionWindows::Answer ConditionWindows::askQuery(int, const QString &)
{
    return Answer::Given;
}

ConditionWindows::Condition ConditionWindows::queryCondition() const
{
    return {};
}

QString ConditionWindows::queryStatement(const QString &script) const
{
    return core::sql::ReplaceParameters(markedStatement(script), {}, {});
}

QString ConditionWindows::markedStatement(const QString &script) const
{
    return core::sql::ReplaceMarkerInSQL(script, queryCondition().sql);
}

void ConditionWindows::buildColumns(widgets::DataGrid &grid)
{
    widgets::GridTableView *view = grid.tableView();
    grid.gridModel()->setColumns({});
    view->addColumnsForAllFields();
    widgets::SetTableViewCaptions(view, &m_context.IBTransaction);
    for (widgets::GridColumn *column : view->columns()) {
        view->bestFit(column);
        if (column->width() > kWidestColumn)
            column->setWidth(kWidestColumn);
    }
}

db::DataSet *ConditionWindows::conditionRows()
{
    return nullptr;
}

ConditionWindows::Answer ConditionWindows::askFilter(int, bool, Condition &condition)
{
    condition = {};
    return Answer::Given;
}

} // namespace reports
