#pragma once

#include "report/PreparedReport.h"

#include <QByteArray>
#include <QString>

namespace report {

// Plain text for dot-matrix printers: every text placed on a grid of 10 characters per inch
// and 6 lines per inch, pages separated by form feeds.
class TextExporter
{
public:
    static constexpr double kColumnMm = 25.4 / 10;
    static constexpr double kLineMm = 25.4 / 6;

    static QString toText(const PreparedReport &report);
    static void write(const PreparedReport &report, const QString &path);
};

} // namespace report
