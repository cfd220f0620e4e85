#pragma once

#include "report/PreparedReport.h"

#include <QString>

#include <functional>

class QPagedPaintDevice;

namespace report {

class PdfExporter
{
public:
    static constexpr int kResolution = 1200;

    // Throws ReportError when the file cannot be written. pageDone is called after every
    // page; what it throws ends the export and no file is written.
    static void write(const PreparedReport &report, const QString &path, const QString &title = {},
                      const std::function<void(int pagesDone)> &pageDone = {});
    // Paints every page onto a device that is already set up (PDF writer or printer);
    // page sizes follow the report.
    static void paintPages(const PreparedReport &report, QPagedPaintDevice &device, int fromPage = 0, int toPage = -1,
                           const std::function<void(int pagesDone)> &pageDone = {});
};

} // namespace report
