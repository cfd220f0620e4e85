/*
 * Runs the database command-line tool as a child process and checks it from outside. The cases
 * are: what the params command refuses and the mode of the file it writes, the create command's
 * refusal of padded master passwords, cleanup after SIGTERM or SIGINT during create, and the
 * connect timeout of db::Database against a socket that never answers. runDbTool is the shared
 * launcher. It starts the binary at the VELMOR_DB_TOOL path, waits for it, and returns the exit
 * code and both output streams decoded as UTF-8. Each case checks the exit code, a fragment of
 * standard error, and whether the target file exists afterwards.
 */
#include "TestDatabase.h"

#include "core/params/ParamsFile.h"
#include "db/Database.h"
#include "db/Error.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Exit code plus decoded standard output and standard error of one finished run.
struct ToolRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

ToolRun runDbTool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral(VELMOR_DB_TOOL), arguments);
    // The wait is 180000 ms. A timeout is only a non-fatal failure here, so the function still
    // returns and each caller's own checks report on whatever was read.
    EXPECT_TRUE(tool.waitForFinished(180000));
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput()),
            QString::fromUtf8(tool.readAllStandardError())};
}

TEST(DatabaseTool, ParamsRefusesWhatTheFileCannotHoldAndWritesForItsOwnerOnly)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("XParams.dat"));
    // Each case oversteps one limit by one: 201 characters against 200, 21 against 20, and a
    // character outside Latin-1.
    const struct
    {
        const char *label;
        QStringList arguments;
        QString message;
    } cases[] = {
        {"path over 200 bytes",
         {"--server-path", QString(201, QLatin1Char('p'))},
         QStringLiteral("ServerPath is 201 characters long; the file holds at most 200.")},
        {"password over 20",
         {"--server-path", "/db/a.fdb", "--password", QString(21, QLatin1Char('w'))},
         QStringLiteral("Password is 21 characters long; the file holds at most 20.")},
        {"letter outside Latin-1",
         {"--server-path", QStringLiteral("/db/\u015eube.fdb")},
         QStringLiteral("ServerPath holds \"\u015e\", which the file cannot store")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const ToolRun run = runDbTool(QStringList{QStringLiteral("params"), file} + c.arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        // Every case writes to the same path, so the check after each one shows a refused run
        // leaves no file behind.
        EXPECT_FALSE(QFile::exists(file));
    }
    // The accepted run sits exactly at the password limit of 20 and uses é, which is inside
    // Latin-1. So the limits are inclusive, and non-ASCII Latin-1 text is stored.
    const ToolRun good =
        runDbTool({QStringLiteral("params"), file, QStringLiteral("--server-path"), QStringLiteral("/db/caf\u00e9.fdb"),
                   QStringLiteral("--password"), QString(20, QLatin1Char('w'))});
    ASSERT_EQ(good.exitCode, 0) << good.err.toStdString();
    struct stat info = {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0);
    // Masking with 0777 keeps only the permission bits; only the owner's read and write bits may
    // be set.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Reading back through ParamsFile checks that the written file loads with the same path and
    // password.
    const auto record = core::params::ParamsFile::load(file);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->serverPath, QStringLiteral("/db/caf\u00e9.fdb"));
    EXPECT_EQ(record->password, QString(20, QLatin1Char('w')));
}

TEST(DatabaseTool, CreateRefusesAMasterPasswordWithBlanksAround)
{
    QTemporaryDir dir;
    // Leading space, trailing space and a leading tab are each tried, and every one must be
    // refused before any file is made.
    for (const QString &password :
         {QStringLiteral(" S3cret "), QStringLiteral("S3cret "), QStringLiteral("\tS3cret")}) {
        SCOPED_TRACE(password.toStdString());
        const QString file = dir.filePath(QStringLiteral("blank.fdb"));
        const ToolRun run = runDbTool({QStringLiteral("create"), file, QStringLiteral("--master-password"), password});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(QStringLiteral("The master password begins or ends with blanks")))
            << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(file));
    }
}

TEST(DatabaseTool, AnInterruptedCreateRemovesTheHalfBuiltDatabase)
{
    QTemporaryDir dir;
    const struct
    {
        const char *label;
        int signal;
    } cases[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const QString file = dir.filePath(QStringLiteral("half.fdb"));
        QProcess tool;
        tool.start(QStringLiteral(VELMOR_DB_TOOL), {QStringLiteral("create"), file, QStringLiteral("--demo")});
        ASSERT_TRUE(tool.waitForStarted());
        // The signal comes once the file is there, while the schema is being made.
        const QDeadlineTimer deadline(60000);
        // Polls every 5 ms until the file appears, the tool exits, or 60 s pass; the ASSERT below
        // then shows standard error if the file never showed up.
        while (!QFile::exists(file) && tool.state() == QProcess::Running && !deadline.hasExpired())
            QThread::msleep(5);
        ASSERT_TRUE(QFile::exists(file)) << tool.readAllStandardError().toStdString();
        ::kill(pid_t(tool.processId()), c.signal);
        ASSERT_TRUE(tool.waitForFinished(60000)) << "the tool went on after the signal";
        EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
        // The tool must catch the signal and exit normally with 128 plus the signal number, for
        // example 143 for SIGTERM (15) and 130 for SIGINT (2).
        EXPECT_EQ(tool.exitCode(), 128 + c.signal);
        EXPECT_TRUE(tool.readAllStandardError().contains("interrupted"));
        EXPECT_FALSE(QFile::exists(file));
    }
    // A rerun makes the database.
    const ToolRun rerun = runDbTool({QStringLiteral("create"), dir.filePath(QStringLiteral("half.fdb"))});
    EXPECT_EQ(rerun.exitCode, 0) << rerun.err.toStdString();
}

TEST(DatabaseTool, AServerThatNeverAnswersEndsTheWaitWithAClearMessage)
{
    // Connections are taken by the kernel's backlog and then left unanswered.
    const int silent = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(silent, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The address port is zero, so bind lets the kernel pick a free port, and getsockname reads
    // that port back into address.
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr *>(&address), length), 0);
    // With a backlog of 4, the kernel completes the handshake for queued connections although
    // accept is never called. The client's connect succeeds and then gets no reply.
    ASSERT_EQ(::listen(silent, 4), 0);
    ASSERT_EQ(::getsockname(silent, reinterpret_cast<sockaddr *>(&address), &length), 0);
    // A 2 second limit is set through the environment, which is why the expected message names 2
    // s.
    qputenv("VELMOR_CONNECT_TIMEOUT", "2");
    db::Database database(QStringLiteral("127.0.0.1/%1:/db/none.fdb").arg(ntohs(address.sin_port)),
                          {QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=x")});
    try {
        database.open();
        ADD_FAILURE() << "connected";
    } catch (const db::Error &error) {
        EXPECT_TRUE(error.message().startsWith(
            QStringLiteral("The database server did not answer within 2 s (setting Database/ConnectTimeout).")))
            << error.message().toStdString();
    }
    // A failed open must leave the object not connected.
    EXPECT_FALSE(database.isConnected());
    // Cleared so later tests in the same process do not inherit the 2 s limit.
    qunsetenv("VELMOR_CONNECT_TIMEOUT");
    ::close(silent);
}

} // namespace
