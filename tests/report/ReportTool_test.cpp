/*
 * Runs the report tool as a separate process against a test database server and checks the files
 * it writes, its standard error and its exit status. SetUp seeds one vehicle, two weighing records
 * and a stored ticket template, then commits so the child process can see them. run() always
 * prepends the database option, waits up to a minute and returns the exit code with the decoded
 * error text. Two further tests drive the tool through a shell in a mount namespace of its own to
 * fill the disk, or stop it with signals mid-run.
 */
#include "ExternalTool.h"
#include "SampleTemplates.h"
#include "TestDatabase.h"

#include "report/SeedTemplates.h"
#include "report/TemplateStorage.h"

#include "db/Statement.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

#include <unistd.h>

#include <gtest/gtest.h>

using namespace report;

namespace {

struct ToolRun
{
    int exitCode = -1;
    QString errors;
};

// The tool runs as its own process against the local server, as a script would use it.
class ReportToolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_db = support::TestDatabase::server();
        exec(QStringLiteral("INSERT INTO GEN03_CARS (GEN03_KEY, GEN03_CAR_NO) VALUES (1, 'PB 4545 KK')"));
        // Records 1 and 2 weigh 20001 and 20002 gross against a tare of 10000, so their nets are
        // 10001 and 10002.
        for (int key : {1, 2})
            exec(QStringLiteral("INSERT INTO MAL02_IO_RECORDS (MAL02_KEY, GEN03_KEY, MAL02_BRUT_WEIGHT, MAL02_TARA) "
                                "VALUES (%1, 1, %2, 10000)")
                     .arg(key)
                     .arg(20000 + key));
        // The ticket is stored under key 5 with group 31, the values the tests later pass as
        // --report and --group.
        db::Statement insert(
            m_db->transaction(),
            QStringLiteral("INSERT INTO SQL01_FRREPORTS (SQL01_KEY, SQL04_KEY, SQL01_REPORT_NAME, SQL01_REPORT_BIN) "
                           "VALUES (5, 31, 'Ticket', :B)"));
        insert.setParameter(QStringLiteral("B"), TemplateStorage::save(SeedTemplates::weighingTicket()));
        insert.execute();
        // commitRetaining makes the rows visible to the tool's own connection while this
        // transaction stays open for later statements.
        m_db->transaction().commitRetaining();
    }

    void exec(const QString &sql) { db::Statement::executeImmediate(m_db->transaction(), sql); }

    ToolRun run(const QStringList &arguments)
    {
        QProcess tool;
        tool.start(QStringLiteral(VELMOR_REPORT_TOOL),
                   QStringList{QStringLiteral("--database"), m_db->name()} + arguments);
        // At most sixty seconds; a tool still running by then fails the expectation, and its exit
        // code and error text are read as they stand.
        EXPECT_TRUE(tool.waitForFinished(60000));
        return {tool.exitCode(), QString::fromLocal8Bit(tool.readAllStandardError())};
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }

    std::unique_ptr<support::TestDatabase> m_db;
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(ReportToolTest, StoredTemplateToPdfNarrowedByTheFilter)
{
    const ToolRun result = run({QStringLiteral("--report"), QStringLiteral("5"), QStringLiteral("--filter"),
                                QStringLiteral("MAL02_IO_RECORDS.MAL02_KEY=2"), QStringLiteral("--format"),
                                QStringLiteral("pdf"), QStringLiteral("--output"), path(QStringLiteral("t.pdf"))});
    // The filter keeps only record 2, so a single page comes out, and its net of 20002 minus 10000
    // prints as 10.002 kg with a dot grouping thousands.
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    ASSERT_EQ(test::pdfPageCount(path(QStringLiteral("t.pdf"))), 1);
    const QString text = test::pdfPageText(path(QStringLiteral("t.pdf")), 1).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("No: 2")));
    EXPECT_TRUE(text.contains(QStringLiteral("PB 4545 KK")));
    EXPECT_TRUE(text.contains(QStringLiteral("NET: 10.002 kg"))) << text.toStdString();
}

TEST_F(ReportToolTest, TemplateFileWithGroupToCsv)
{
    TemplateStorage::saveToFile(SeedTemplates::weighingTicket(), path(QStringLiteral("ticket.fr4")));
    // The template comes from a file rather than the table, and with --group 31 both records come
    // out, so the ticket heading appears twice in the CSV.
    const ToolRun result = run({QStringLiteral("--template"), path(QStringLiteral("ticket.fr4")),
                                QStringLiteral("--group"), QStringLiteral("31"), QStringLiteral("--format"),
                                QStringLiteral("csv"), QStringLiteral("--output"), path(QStringLiteral("t.csv"))});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    QFile csv(path(QStringLiteral("t.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(csv.readAll());
    EXPECT_EQ(text.count(QStringLiteral("WEIGHING TICKET")), 2);
    // Cells in the export are separated by semicolons, so a label and its value appear as
    // "Vehicle:;" followed by the plate.
    EXPECT_TRUE(text.contains(QStringLiteral("Vehicle:;PB 4545 KK")));
}

TEST_F(ReportToolTest, FailuresGoToStandardErrorWithStatusOne)
{
    const QString out = path(QStringLiteral("x.pdf"));
    const struct
    {
        const char *label;
        QStringList arguments;
        QString message;
    } cases[] = {
        {"unknown template",
         {"--report", "99", "--format", "pdf", "--output", out},
         QStringLiteral("Report Not Found")},
        {"unknown group",
         {"--template", path("none.fr4"), "--group", "31", "--format", "pdf", "--output", out},
         QStringLiteral("none.fr4")},
        {"bad key", {"--report", "5 OR 1=1", "--format", "pdf", "--output", out}, QStringLiteral("must be a number")},
        {"unknown format",
         {"--report", "5", "--format", "docx", "--output", out},
         QStringLiteral("Unknown format \"docx\"")},
        {"rejected filter",
         {"--report", "5", "--filter", "NO_SUCH_COLUMN=1", "--format", "pdf", "--output", out},
         QStringLiteral("NO_SUCH_COLUMN")},
        {"missing output", {"--report", "5", "--format", "pdf"}, QStringLiteral("--output")},
        {"both sources",
         {"--report", "5", "--template", "x.fr4", "--format", "pdf", "--output", out},
         QStringLiteral("either")},
    };
    // Each case must end with status 1 and a message naming its problem on standard error; the
    // shared output path must never be created, whichever case fails.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const ToolRun result = run(c.arguments);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.errors.contains(c.message)) << result.errors.toStdString();
    }
    EXPECT_FALSE(QFile::exists(out));
}

TEST_F(ReportToolTest, FullDiskFailsAndLeavesTheOldFile)
{
    // A small tmpfs mounted in a mount namespace of its own, filled but for a few kilobytes,
    // so that the export runs out of room part way.
    if (QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty())
        GTEST_SKIP() << "unshare is not installed";
    const QString mount = path(QStringLiteral("disk"));
    ASSERT_TRUE(QDir().mkpath(mount));
    // Positional arguments: $1 mount point, $2 tool, $3 output file name, $4 database, $5 format;
    // exit 77 marks a failed mount. The output first holds "old", and 56k of zeros leave about 8k
    // of the 64k tmpfs for the export. The last line prints a newline, the tool's status, the
    // file's contents and the directory listing, separated by bars.
    const QString script =
        QStringLiteral("mount -t tmpfs -o size=64k tmpfs \"$1\" || exit 77\n"
                       "printf old > \"$1/$3\"\n"
                       "head -c 56k /dev/zero > \"$1/filler\" 2>/dev/null\n"
                       "\"$2\" --database \"$4\" --report 5 --format \"$5\" --output \"$1/$3\"\n"
                       "code=$?\n"
                       "printf '\\n%s|' \"$code\"; cat \"$1/$3\"; printf '|'; ls \"$1\" | tr '\\n' ' '\n");
    for (const char *format : {"pdf", "png"}) {
        SCOPED_TRACE(format);
        const QString output = QStringLiteral("ticket.%1").arg(QLatin1String(format));
        QProcess shell;
        QStringList arguments{QStringLiteral("-m")};
        // Without root, -r maps the caller to root inside a new user namespace so that the mount
        // is allowed; as root, -m alone is enough.
        if (::geteuid() != 0)
            arguments.prepend(QStringLiteral("-r"));
        arguments << QStringLiteral("sh") << QStringLiteral("-c") << script << QStringLiteral("sh") << mount
                  << QStringLiteral(VELMOR_REPORT_TOOL) << output << m_db->name() << QString::fromLatin1(format);
        shell.start(QStringLiteral("unshare"), arguments);
        ASSERT_TRUE(shell.waitForFinished(120000));
        // Status 77, or a failure that printed nothing, means no namespace or tmpfs could be set
        // up here, so the test is skipped instead of failed.
        if (shell.exitCode() == 77 || (shell.exitCode() != 0 && shell.readAllStandardOutput().isEmpty()))
            GTEST_SKIP() << "no tmpfs can be mounted here: " << shell.readAllStandardError().toStdString();
        const QString seen = QString::fromLocal8Bit(shell.readAllStandardOutput());
        const QString errors = QString::fromLocal8Bit(shell.readAllStandardError());
        // Exit status 1, the old file whole, and no temporary file left beside it.
        EXPECT_TRUE(seen.endsWith(QStringLiteral("\n1|old|filler %1 ").arg(output))) << seen.toStdString();
        EXPECT_TRUE(errors.contains(QStringLiteral("could not be written"))) << errors.toStdString();
        EXPECT_TRUE(errors.contains(QStringLiteral("No space left on device"))) << errors.toStdString();
    }
}

TEST_F(ReportToolTest, SignalsEndALongRunWithoutAFile)
{
    // Millions of rows: the run is still going when the signal comes.
    exec(QStringLiteral(
        "INSERT INTO SQL04_WIZARDHEADER (SQL04_KEY, SQL04_SQL_NAME, SQL04_SQL_SCRIPT) VALUES (90, 'Big', "
        "'SELECT A.RDB$TYPE AS N FROM RDB$TYPES A, RDB$TYPES B, RDB$TYPES C')"));
    // Key 90 holds the query; the commit lets the tool's connection find it when run with --group
    // 90.
    m_db->transaction().commitRetaining();
    ReportTemplate tmpl;
    Band data;
    data.name = QStringLiteral("Data");
    // The one band prints field N of every row, so the tool keeps fetching and laying out rows
    // until it is stopped.
    data.objects.append(test::textObject(QStringLiteral("N"), 0, 0, 20, 5, QStringLiteral("[XSorgu.N]")));
    tmpl.bands.append(data);
    TemplateStorage::saveToFile(tmpl, path(QStringLiteral("big.fr4")));

    const struct
    {
        const char *label;
        int signal;
    } cases[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const QString out = path(QStringLiteral("big.pdf"));
        QProcess tool;
        tool.start(QStringLiteral(VELMOR_REPORT_TOOL),
                   {QStringLiteral("--database"), m_db->name(), QStringLiteral("--template"),
                    path(QStringLiteral("big.fr4")), QStringLiteral("--group"), QStringLiteral("90"),
                    QStringLiteral("--format"), QStringLiteral("pdf"), QStringLiteral("--output"), out});
        ASSERT_TRUE(tool.waitForStarted());
        // Past the attach, when the client library has put its own handlers in place.
        QThread::msleep(2000);
        // The tool must still be running two seconds in, or the signal would prove nothing; if it
        // already ended, its errors are shown.
        ASSERT_EQ(tool.state(), QProcess::Running) << tool.readAllStandardError().toStdString();
        ::kill(pid_t(tool.processId()), c.signal);
        ASSERT_TRUE(tool.waitForFinished(60000)) << "the tool went on after the signal";
        // The status follows the 128-plus-signal convention: 143 for SIGTERM and 130 for SIGINT.
        EXPECT_EQ(tool.exitCode(), 128 + c.signal);
        EXPECT_FALSE(QFile::exists(out));
        // Only the template file may remain, so neither a partial PDF nor a temporary file is left
        // behind.
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("big.fr4")});
    }
}
