#pragma once

#include "report/PreparedReport.h"

#include <QByteArray>
#include <QString>

namespace report {

// Rows of the report separated by ";", fields quoted when they hold ";", quotes or line breaks.
class CsvExporter
{
public:
    static QByteArray toCsv(const PreparedReport &report);
    static void write(const PreparedReport &report, const QString &path);
};

} // namespace report
