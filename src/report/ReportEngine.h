#pragma once

#include "report/PreparedReport.h"
#include "report/ReportTemplate.h"
#include "report/ScriptFunctionRegistry.h"
#include "report/ScriptWatchdog.h"

#include <functional>

namespace report {

class DataSource;

// Runs a template over the rows of "XSorgu": title, group headers and footers on their
// conditions, one master data band per row, summary, then page headers and footers once the
// pages are known. Throws ReportError naming the band, object or field that failed.
class ReportEngine
{
public:
    // Called with the number of rows done after every row and page; what it throws ends
    // the run, which is how a caller cancels.
    using Checkpoint = std::function<void(int rowsDone)>;

    explicit ReportEngine(const ScriptFunctionRegistry *functions = nullptr);

    void setCheckpoint(Checkpoint checkpoint) { m_checkpoint = std::move(checkpoint); }
    void setScriptBudget(const ScriptWatchdog::Budget &budget) { m_budget = budget; }
    PreparedReport prepare(const ReportTemplate &tmpl, DataSource &data) const;

private:
    const ScriptFunctionRegistry *m_functions;
    Checkpoint m_checkpoint;
    ScriptWatchdog::Budget m_budget;
};

} // namespace report
