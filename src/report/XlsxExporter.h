#pragma once

#include "report/PreparedReport.h"

#include <QString>

namespace report {

// One worksheet with the report's rows; cells that read as plain numbers are stored as numbers.
class XlsxExporter
{
public:
    static void write(const PreparedReport &report, const QString &path);
};

} // namespace report
