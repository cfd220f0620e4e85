#include "TestDatabase.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The picture tool, run as the user guide runs it: one PNG per window that exists, named
// after its key and caption, and the keys without a window named on standard error.
TEST(ScreensTest, WritesAPictureOfEachWindowAndNamesTheKeysWithoutOne)
{
    auto database = support::TestDatabase::embedded();
    // The program is to open the file alone.
    database->transaction().commit();
    database->database().close();
    QTemporaryDir out;
    QProcess screens;
    screens.start(QStringLiteral(VELMOR_SCREENS),
                  {QStringLiteral("--database"), database->path(), QStringLiteral("--user"), QStringLiteral("MASTER"),
                   QStringLiteral("--password"), support::TestDatabase::masterPassword(), QStringLiteral("--out"),
                   out.path(), QStringLiteral("--keys"), QStringLiteral("18,1,16,2,11")});
    ASSERT_TRUE(screens.waitForFinished(60000));
    const QString errors = QString::fromUtf8(screens.readAllStandardError());
    EXPECT_EQ(screens.exitCode(), 0) << errors.toStdString();

    const QStringList written = QDir(out.path()).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    EXPECT_EQ(written,
              QStringList({"1-User-Select.png", "16-Velmor-7.2-GEN02-KEY-1.png", "18-Backup-1.1.png",
                           "2-IB-Server-1.1.png", "main-Velmor-XE10.7.1.png"}));
    for (const QString &name : written) {
        const QImage picture(QDir(out.path()).filePath(name));
        EXPECT_GT(picture.width(), 200) << name.toStdString();
        EXPECT_GT(picture.height(), 100) << name.toStdString();
    }
    EXPECT_TRUE(errors.contains(QLatin1String("11: no window"))) << errors.toStdString();

    // A wrong password writes nothing and says why.
    QTemporaryDir refused;
    screens.start(QStringLiteral(VELMOR_SCREENS),
                  {QStringLiteral("--database"), database->path(), QStringLiteral("--user"), QStringLiteral("MASTER"),
                   QStringLiteral("--password"), QStringLiteral("wrong"), QStringLiteral("--out"), refused.path()});
    ASSERT_TRUE(screens.waitForFinished(60000));
    EXPECT_NE(screens.exitCode(), 0);
    EXPECT_TRUE(QDir(refused.path()).entryList({QStringLiteral("*.png")}).isEmpty());
}

} // namespace
