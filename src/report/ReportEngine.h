#pragma once

#include "report/PreparedReport.h"
#include "report/ReportTemplate.h"
#include "report/ScriptFunctionRegistry.h"

namespace report {

class DataSource;

// Runs a template over the rows of "XSorgu": title, group headers and footers on their
// conditions, one master data band per row, summary, then page headers and footers once the
// pages are known. Throws ReportError naming the band, object or field that failed.
class ReportEngine
{
public:
    explicit ReportEngine(const ScriptFunctionRegistry *functions = nullptr);

    PreparedReport prepare(const ReportTemplate &tmpl, DataSource &data) const;

private:
    const ScriptFunctionRegistry *m_functions;
};

} // namespace report
