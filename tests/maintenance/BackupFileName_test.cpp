/*
 * Checks BackupFileName::forDatabase: the file's extension, or none, is replaced by ".BK" followed
 * by two-digit day and month, and the directory is kept.
 */
#include "maintenance/BackupFileName.h"

#include <gtest/gtest.h>

namespace {

TEST(BackupFileNameTest, ExtensionBecomesBkWithDayAndMonth)
{
    struct Case
    {
        const char *path;
        QDate date;
        const char *expected;
    };
    // Example: 11 December gives BK1112, day first. A dot in a directory name is not taken as an
    // extension, and only the last extension of "scale.old.fdb" is replaced.
    const Case cases[] = {
        {"C:\\Data\\SCALE.GDB", QDate(2026, 12, 11), "C:\\Data\\SCALE.BK1112"},
        {"/var/lib/velmor/velmor.fdb", QDate(2026, 3, 5), "/var/lib/velmor/velmor.BK0503"},
        // Another year, same day and month: the same name.
        {"/var/lib/velmor/velmor.fdb", QDate(2027, 3, 5), "/var/lib/velmor/velmor.BK0503"},
        {"/var/lib/velmor/scale", QDate(2026, 1, 31), "/var/lib/velmor/scale.BK3101"},
        {"/srv/db.d/scale", QDate(2026, 1, 31), "/srv/db.d/scale.BK3101"},
        {"/srv/scale.old.fdb", QDate(2026, 10, 2), "/srv/scale.old.BK0210"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(maintenance::BackupFileName::forDatabase(QString::fromLatin1(c.path), c.date),
                  QString::fromLatin1(c.expected))
            << c.path;
}

} // namespace
