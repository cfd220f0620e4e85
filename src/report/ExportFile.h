#pragma once

#include <QByteArray>
#include <QString>

namespace report {

class ExportFile
{
public:
    // Writes the whole file or throws ReportError naming it. A regular file is written beside
    // and renamed over the old one only after every byte is on disk, so a failure leaves the
    // old file as it was; an existing FIFO or device is written into, never replaced.
    static void write(const QString &path, const QByteArray &bytes);
};

} // namespace report
