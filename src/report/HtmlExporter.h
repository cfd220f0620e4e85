#pragma once

#include "report/PreparedReport.h"

#include <QString>

namespace report {

// One HTML file: every page a box of its paper size, objects placed absolutely in
// millimetres; pictures and bar codes embedded as PNG.
class HtmlExporter
{
public:
    static QString toHtml(const PreparedReport &report);
    static void write(const PreparedReport &report, const QString &path);
};

} // namespace report
