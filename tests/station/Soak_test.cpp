/*
 * Runs the soak tool as a child process against the shared test server, with the server password
 * in its environment and the database name, station count and duration as arguments. After the
 * tool exits, the test reads its report from standard output. It looks for the tool's own passing
 * check, a timing line, and proof that at least one second weighing was saved.
 */
#include "TestDatabase.h"

#include "core/params/ServerPassword.h"

#include <QProcess>

#include <gtest/gtest.h>

// A short soak: two station processes weighing against the local server, then the tool's
// own check of the database.
TEST(Soak, TwoStationsForAFewSecondsLoseAndDoubleNothing)
{
    auto server = support::TestDatabase::server();
    QProcess soak;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VELMOR_SOAK_PASSWORD"), core::params::serverPassword());
    soak.setProcessEnvironment(environment);
    soak.start(QStringLiteral(VELMOR_SOAK),
               {QStringLiteral("--database"), server->name(), QStringLiteral("--stations"), QStringLiteral("2"),
                QStringLiteral("--seconds"), QStringLiteral("4")});
    // 180000 ms gives the four-second run plus the tool's database check three minutes; a timeout
    // stops the test before a half-written report is read.
    ASSERT_TRUE(soak.waitForFinished(180000));
    const QString output = QString::fromUtf8(soak.readAllStandardOutput());
    EXPECT_EQ(soak.exitCode(), 0) << output.toStdString() << soak.readAllStandardError().toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("check: passed"))) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("save / bare insert + commit (p50): "))) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("second weighings saved: 0,"))) << output.toStdString();
}
