#pragma once

#include "report/PreparedReport.h"

#include <QString>
#include <QStringList>

namespace report {

// The export formats by their names ("pdf", "html", "csv", "png", "jpeg", "txt", "xlsx",
// "odt", "dbf") for the preview's export menu and the command-line tool.
class ExportFormat
{
public:
    static QStringList names();
    // The filter text of a file dialog for the format.
    static QString fileFilter(const QString &name);
    // Returns the files written (several for images of several pages); throws ReportError.
    static QStringList write(const PreparedReport &report, const QString &name, const QString &path);
};

} // namespace report
