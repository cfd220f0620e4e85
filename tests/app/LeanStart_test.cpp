#include "Program.h"
#include "TestDatabase.h"
#include "XServer.h"

#include "core/params/ParamsFile.h"
#include "db/Database.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// Libraries only the menu windows use: the windows module itself, the report engine's and
// the scale link's.
const char *const kWindowLibraries[] = {"velmor_windows",   "libQt6Qml", "libQt6PrintSupport", "libQt6Network",
                                        "libQt6SerialPort", "libzint",   "libxlsxwriter"};

QByteArray mapsOf(const QProcess &process)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(process.processId()));
    return maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
}

bool runTool(QProcess &tool, const QString &display, const QStringList &arguments)
{
    QProcessEnvironment onDisplay = QProcessEnvironment::systemEnvironment();
    onDisplay.insert(QStringLiteral("DISPLAY"), display);
    tool.setProcessEnvironment(onDisplay);
    tool.start(QStringLiteral("xdotool"), arguments);
    // Only its end is awaited, as in the other tests of the real program: its exit code was
    // seen non-zero with the key delivered; what follows shows whether the step took.
    return tool.waitForFinished(20000);
}

// The real program waits at the login without the libraries of the menu windows; the
// first menu window after the login brings them in.
TEST(LeanStartTest, TheLoginComesUpWithoutTheMenuWindowsLibrariesAndTheFirstWindowLoadsThem)
{
    for (const char *tool : {"Xvfb", "xdotool"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << "needs " << tool << " (scripts/setup installs it)";
    auto database = support::TestDatabase::embedded();
    database->transaction().commit();
    database->database().close();
    {
        // Enter on the login's "Ok" logs the master in.
        db::Database open(database->path(), database->params());
        open.open();
        db::Transaction transaction(open);
        db::Statement::executeImmediate(
            transaction,
            QStringLiteral("UPDATE SYS01_USERS SET SYS01_SIFRE = '' WHERE SYS01_KULLANICI_ADI = 'MASTER'"));
        transaction.commit();
    }
    XServer x;
    ASSERT_TRUE(x.start());
    QTemporaryDir folder;
    const QString program = folder.filePath(QStringLiteral("velmor"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELMOR_EXE), program));
    core::params::ParamsFile::save(folder.filePath(QStringLiteral("XParams.dat")),
                                   Program::paramsFor(*database, false, QStringLiteral("H")));

    QProcess velmor;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("DISPLAY"), x.display());
    velmor.setProcessEnvironment(environment);
    // Menu entry 7 opens a master data window right after the login.
    velmor.start(program, {QStringLiteral("--open"), QStringLiteral("7")});
    ASSERT_TRUE(velmor.waitForStarted());

    QProcess xdotool;
    ASSERT_TRUE(runTool(
        xdotool, x.display(),
        {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--name"), QStringLiteral("User Select")}));
    const QByteArray atLogin = mapsOf(velmor);
    ASSERT_TRUE(atLogin.contains("libQt6Widgets")) << "the program's memory map was not read";
    for (const char *library : kWindowLibraries)
        EXPECT_FALSE(atLogin.contains(library)) << library << " is loaded at the login";

    ASSERT_TRUE(runTool(xdotool, x.display(),
                        {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--name"),
                         QStringLiteral("User Select"), QStringLiteral("key"), QStringLiteral("--window"),
                         QStringLiteral("%1"), QStringLiteral("Return")}));
    QByteArray afterWindow;
    for (QDeadlineTimer deadline(20000); !deadline.hasExpired() && velmor.state() == QProcess::Running;
         QThread::msleep(50)) {
        afterWindow = mapsOf(velmor);
        if (afterWindow.contains("velmor_windows"))
            break;
    }
    for (const char *library : kWindowLibraries)
        EXPECT_TRUE(afterWindow.contains(library)) << library << " is not loaded with the first menu window";

    ASSERT_EQ(::kill(pid_t(velmor.processId()), SIGTERM), 0);
    ASSERT_TRUE(velmor.waitForFinished(10000)) << "still running after SIGTERM";
    EXPECT_EQ(velmor.exitCode(), 0) << velmor.readAllStandardError().toStdString();
}

} // namespace
