#pragma once

#include <QVariant>

namespace report {

// Answers of script functions that need no database, shared by every window's handler.
class ScriptFunctionAnswers
{
public:
    // Whole days between two date-times in either order (the absolute difference, truncated).
    // Throws ReportError when an argument is not a date.
    static qint64 dayBetween(const QVariant &date1, const QVariant &date2);
    // Any value that converts to a boolean: true/false, numbers, "True"/"False", "1"/"0", "E"/"H".
    static bool toBoolean(const QVariant &value);
};

} // namespace report
