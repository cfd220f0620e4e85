#pragma once

#include "report/PreparedReport.h"

#include <QImage>
#include <QStringList>

namespace report {

// One image per page: "name.png" becomes "name_1.png", "name_2.png", ... when there are
// several pages.
class ImageExporter
{
public:
    static QImage render(const PreparedPage &page, double dpi);
    // `format` is "PNG" or "JPEG"; returns the files written; throws ReportError.
    static QStringList write(const PreparedReport &report, const QString &path, const char *format, double dpi = 150);
};

} // namespace report
