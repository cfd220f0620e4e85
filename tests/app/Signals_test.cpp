#include "Program.h"
#include "TestDatabase.h"

#include "core/params/ParamsFile.h"
#include "db/Database.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QFile>
#include <QProcess>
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

} // namespace
