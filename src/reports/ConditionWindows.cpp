/*
 * Wraps the query and filter dialogs that supply a report run's condition. The TSorguForm is made
 * once in the constructor and reused, so its state carries over between askQuery, queryCondition,
 * queryStatement, buildColumns and conditionRows. The TFiltersForm is made on the stack in each
 * askFilter and destroyed when that call returns.
 */
#include "reports/ConditionWindows.h"

#include "db/DataSet.h"
#include "query/TFiltersForm.h"
#include "query/TSorguForm.h"

namespace reports {

ConditionWindows::ConditionWindows(context::AppContext &context, QWidget *owner)
    : m_context(context)
    , m_owner(owner)
    , m_query(std::make_unique<query::TSorguForm>(context, owner))
{}

ConditionWindows::~ConditionWindows() = default;

void ConditionWindows::setMasterMode(bool on)
{
    m_query->SetMasterMode(on);
}

QString ConditionWindows::tableNames(const QString &script)
{
    return m_query->GetTableNamesInSQL(script);
}

// The group and table list are set before the dialog opens. An accepted dialog with no
// GetEngWhereFields text counts as Empty.
ConditionWindows::Answer ConditionWindows::askQuery(int groupKey, const QString &tableList)
{
    m_query->SetGrupCode(groupKey);
    m_query->SetSQLName(tableList);
    if (m_query->exec() != QDialog::Accepted)
        return Answer::Cancelled;
    return m_query->GetEngWhereFields().isEmpty() ? Answer::Empty : Answer::Given;
}

ConditionWindows::Condition ConditionWindows::queryCondition() const
{
    // The readable text comes from GetTrkWhereFields and the SQL from GetEngWhereFields, in the
    // order of Condition's fields.
    return {m_query->GetTrkWhereFields(), m_query->GetEngWhereFields()};
}

QString ConditionWindows::queryStatement(const QString &script) const
{
    // Markers are replaced first, then parameters.
    return m_query->ReplaceParameters(markedStatement(script));
}

QString ConditionWindows::markedStatement(const QString &script) const
{
    return m_query->ReplaceMarkerInSQL(script);
}

void ConditionWindows::buildColumns(widgets::DataGrid &grid)
{
    m_query->SerCxGrid(grid);
}

db::DataSet *ConditionWindows::conditionRows()
{
    db::DataSet &rows = m_query->SecilenMemData();
    // An inactive data set is reported as null.
    return rows.isActive() ? &rows : nullptr;
}

ConditionWindows::Answer ConditionWindows::askFilter(int groupKey, bool masterMode, Condition &condition)
{
    query::TFiltersForm filters(m_context, m_owner);
    filters.SetReportGroupKey(groupKey);
    filters.SetMasterMode(masterMode);
    if (filters.exec() != QDialog::Accepted)
        return Answer::Cancelled;
    // condition is written only when the dialog is accepted; SQL of only whitespace counts as
    // Empty.
    condition = {filters.filterCaption(), filters.filterText()};
    return condition.sql.trimmed().isEmpty() ? Answer::Empty : Answer::Given;
}

} // namespace reports
