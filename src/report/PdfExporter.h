#pragma once

#include "report/PreparedReport.h"

#include <QString>

class QPagedPaintDevice;

namespace report {

class PdfExporter
{
public:
    static constexpr int kResolution = 1200;

    // Throws ReportError when the file cannot be written.
    static void write(const PreparedReport &report, const QString &path, const QString &title = {});
    // Paints every page onto a device that is already set up (PDF writer or printer);
    // page sizes follow the report.
    static void paintPages(const PreparedReport &report, QPagedPaintDevice &device, int fromPage = 0, int toPage = -1);
};

} // namespace report
