#pragma once

#include "report/PreparedReport.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace report {

// The export formats by their names ("pdf", "html", "rtf", "png", "jpeg", "gif", "csv",
// "xls", "xlsx", "ods", "odt", "dbf", "txt") for the preview's export menu and the
// command-line tool.
class ExportFormat
{
public:
    static QStringList names();
    // The filter text of a file dialog for the format.
    static QString fileFilter(const QString &name);
    // Returns the files written (several for images of several pages); throws ReportError.
    // pageDone is called after every page drawn (PDF and images); what it throws ends the
    // export.
    static QStringList write(const PreparedReport &report, const QString &name, const QString &path,
                             const std::function<void(int pagesDone)> &pageDone = {});
};

} // namespace report
