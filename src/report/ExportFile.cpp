#include "report/ExportFile.h"

#include "report/ReportError.h"

#include <QSaveFile>

namespace report {

void ExportFile::write(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw ReportError(QStringLiteral("The file \"%1\" could not be written: %2").arg(path, file.errorString()));
}

} // namespace report
