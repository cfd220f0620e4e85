#pragma once

#include "report/PageSettings.h"

namespace report {

// The report engine's own settings, kept for the user under the organisation "DOZA" (the
// registry key \Software\DOZA on Windows): the page of new templates in the designer and
// how template files are written.
struct ReportSettings
{
    PageSettings newTemplatePage; // A4, 10 mm margins unless changed
    bool compressFiles = true;
    // Files saved from the designer are sealed with a password asked for at saving.
    bool encryptFiles = false;

    static ReportSettings load();
    void save() const;

    bool operator==(const ReportSettings &) const = default;
};

} // namespace report
