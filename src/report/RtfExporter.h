#pragma once

#include "report/PreparedReport.h"

#include <QString>

namespace report {

// A rich text document for word processors: each page a table of its rows on the
// report's paper and margins, a page break between pages.
class RtfExporter
{
public:
    static QString toRtf(const PreparedReport &report);
    static void write(const PreparedReport &report, const QString &path);
};

} // namespace report
