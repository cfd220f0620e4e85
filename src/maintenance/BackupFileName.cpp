#include "maintenance/BackupFileName.h"

namespace maintenance {

QString BackupFileName::forDatabase(const QString &databasePath, const QDate &date)
{
    const QString suffix = QStringLiteral("BK") + date.toString(QStringLiteral("ddMM"));
    // The path is the server's, which may use either separator.
    const qsizetype folderEnd =
        qMax(databasePath.lastIndexOf(QLatin1Char('/')), databasePath.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = databasePath.lastIndexOf(QLatin1Char('.'));
    if (dot > folderEnd)
        return databasePath.left(dot + 1) + suffix;
    return databasePath + QLatin1Char('.') + suffix;
}

} // namespace maintenance
