#pragma once

#include "report/PreparedReport.h"

#include <QByteArray>
#include <QString>

namespace report {

// An OpenDocument spreadsheet: one table with the report's rows; cells that read as plain
// numbers are stored as numbers.
class OdsExporter
{
public:
    static QByteArray toOds(const PreparedReport &report);
    static void write(const PreparedReport &report, const QString &path);
};

} // namespace report
