#pragma once

#include "report/PreparedReport.h"

#include <QImage>
#include <QStringList>

#include <functional>

namespace report {

// One image per page: "name.png" becomes "name_1.png", "name_2.png", ... when there are
// several pages.
class ImageExporter
{
public:
    static QImage render(const PreparedPage &page, double dpi);
    // `format` is "PNG", "JPEG" or "GIF"; returns the files written; throws ReportError.
    // pageDone is called after every page; what it throws ends the export there.
    static QStringList write(const PreparedReport &report, const QString &path, const char *format, double dpi = 150,
                             const std::function<void(int pagesDone)> &pageDone = {});
};

} // namespace report
