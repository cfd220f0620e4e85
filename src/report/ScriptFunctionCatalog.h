#pragma once

#include "report/ScriptFunctionRegistry.h"

namespace report {

// The script functions the system offers to every template, with the texts the designer
// shows, as the report window and the direct print window register them.
class ScriptFunctionCatalog
{
public:
    static const QString kReportWindowCategory;
    static const QString kDirectPrintCategory;

    static ScriptFunctionRegistry reportWindow();
    static ScriptFunctionRegistry directPrint();
};

} // namespace report
