#pragma once

#include <QByteArray>
#include <QString>

namespace report {

class ExportFile
{
public:
    // Writes the whole file or throws ReportError naming it.
    static void write(const QString &path, const QByteArray &bytes);
};

} // namespace report
