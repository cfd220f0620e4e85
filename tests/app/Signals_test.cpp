#include "Program.h"
#include "TestDatabase.h"
#include "XServer.h"

#include "core/params/ParamsFile.h"
#include "core/params/ServerPassword.h"
#include "db/Database.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// The real executable, started offscreen from a folder holding its parameter file, ends
// cleanly on SIGTERM and SIGINT, whether it waits at the login or in the settings window.
TEST(SignalsTest, TerminationSignalsEndTheProgramCleanly)
{
    auto database = support::TestDatabase::embedded();
    core::params::ConnectionParams reachable = Program::paramsFor(*database, false, QStringLiteral("H"));
    core::params::ConnectionParams wrongServer = reachable;
    wrongServer.serverName = QStringLiteral("127.0.0.1/3999");
    struct Case
    {
        const char *name;
        const core::params::ConnectionParams *params;
        int signal;
    };
    const Case cases[] = {
        {"login window, SIGTERM", &reachable, SIGTERM},
        {"login window, SIGINT", &reachable, SIGINT},
        {"settings window, SIGTERM", &wrongServer, SIGTERM},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString program = folder.filePath(QStringLiteral("velmor"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELMOR_EXE), program));
        core::params::ParamsFile::save(folder.filePath(QStringLiteral("XParams.dat")), *c.params);

        QProcess velmor;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        velmor.setProcessEnvironment(environment);
        velmor.start(program, {});
        ASSERT_TRUE(velmor.waitForStarted());
        // Well past the start (a fraction of a second), so the window is up and waiting.
        EXPECT_FALSE(velmor.waitForFinished(1500)) << velmor.readAllStandardError().toStdString();
        ASSERT_EQ(::kill(pid_t(velmor.processId()), c.signal), 0);
        ASSERT_TRUE(velmor.waitForFinished(10000)) << "still running after the signal";
        EXPECT_EQ(velmor.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(velmor.exitCode(), 0);
    }

    // The database was left detached and whole: it opens and reads.
    db::Database check(database->path(), database->params());
    check.open();
    db::Transaction transaction(check);
    db::Statement users(transaction, QStringLiteral("SELECT COUNT(*) FROM SYS01_USERS"));
    users.execute();
    ASSERT_TRUE(users.fetch());
    EXPECT_GT(users.value(0).toInt(), 0);
}

// The real executable on a display of its own: when the X server goes away under it, when
// SIGTERM comes, or both at once, it ends within seconds and leaves the embedded database
// free, so that another program attaches to it at once.
TEST(SignalsTest, TheProgramEndsAndLetsGoOfTheDatabaseWhenTheDisplayGoesOrASignalComes)
{
    for (const char *tool : {"Xvfb", "xdotool", "isql-fb"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << "needs " << tool << " (scripts/setup installs it)";
    auto database = support::TestDatabase::embedded();
    // The program is to hold the file alone, as on a station.
    database->transaction().commit();
    database->database().close();
    const core::params::ConnectionParams params = Program::paramsFor(*database, false, QStringLiteral("H"));
    // The seeded master's password is known to the tests only; the login is pressed as it opens.
    {
        db::Database open(database->path(), database->params());
        open.open();
        db::Transaction transaction(open);
        db::Statement::executeImmediate(
            transaction,
            QStringLiteral("UPDATE SYS01_USERS SET SYS01_SIFRE = '' WHERE SYS01_KULLANICI_ADI = 'MASTER'"));
        transaction.commit();
    }

    struct Case
    {
        const char *name;
        bool killDisplay;
        bool terminate;
    };
    const Case cases[] = {
        {"display lost", true, false},
        {"SIGTERM", false, true},
        {"display lost and SIGTERM at once", true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        XServer x;
        ASSERT_TRUE(x.start());
        QTemporaryDir folder;
        const QString program = folder.filePath(QStringLiteral("velmor"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELMOR_EXE), program));
        core::params::ParamsFile::save(folder.filePath(QStringLiteral("XParams.dat")), params);

        QProcess velmor;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.insert(QStringLiteral("DISPLAY"), x.display());
        velmor.setProcessEnvironment(environment);
        velmor.start(program, {});
        ASSERT_TRUE(velmor.waitForStarted());
        // Logged in as the master (Enter on the login's "Ok"), the main window up.
        QProcess xdotool;
        QProcessEnvironment onDisplay = QProcessEnvironment::systemEnvironment();
        onDisplay.insert(QStringLiteral("DISPLAY"), x.display());
        xdotool.setProcessEnvironment(onDisplay);
        xdotool.start(QStringLiteral("xdotool"),
                      {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--name"),
                       QStringLiteral("User Select"), QStringLiteral("key"), QStringLiteral("--window"),
                       QStringLiteral("%1"), QStringLiteral("Return")});
        ASSERT_TRUE(xdotool.waitForFinished(20000));
        xdotool.start(
            QStringLiteral("xdotool"),
            {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--name"), QStringLiteral("XE10")});
        ASSERT_TRUE(xdotool.waitForFinished(20000));
        EXPECT_FALSE(velmor.waitForFinished(1000)) << velmor.readAllStandardError().toStdString();
        if (c.killDisplay)
            x.kill();
        if (c.terminate)
            ASSERT_EQ(::kill(pid_t(velmor.processId()), SIGTERM), 0);
        ASSERT_TRUE(velmor.waitForFinished(10000)) << "still running";
        EXPECT_EQ(velmor.exitStatus(), QProcess::NormalExit);

        QProcess isql;
        QProcessEnvironment credentials = QProcessEnvironment::systemEnvironment();
        credentials.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
        credentials.insert(QStringLiteral("ISC_PASSWORD"), core::params::serverPassword());
        isql.setProcessEnvironment(credentials);
        isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), database->path()});
        ASSERT_TRUE(isql.waitForStarted());
        isql.write("SELECT 'users:' || COUNT(*) FROM SYS01_USERS;\nquit;\n");
        isql.closeWriteChannel();
        ASSERT_TRUE(isql.waitForFinished(10000)) << "another program cannot attach";
        const QString output = QString::fromUtf8(isql.readAllStandardOutput() + isql.readAllStandardError());
        EXPECT_TRUE(output.contains(QLatin1String("users:"))) << output.toStdString();
    }
}

} // namespace
