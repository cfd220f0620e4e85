#pragma once

#include "report/PreparedReport.h"

#include <QByteArray>
#include <QString>

namespace report {

// The report's rows as a legacy Excel workbook (BIFF8 records in a compound file), for
// programs that read no XLSX. Cells that read as plain numbers are stored as numbers; more
// rows than one sheet holds continue on further sheets.
class XlsExporter
{
public:
    static constexpr int kMaxRows = 65536;
    static constexpr int kMaxColumns = 256;
    static constexpr int kMaxCellLength = 32767;

    static QByteArray toXls(const PreparedReport &report);
    static void write(const PreparedReport &report, const QString &path);
};

} // namespace report
