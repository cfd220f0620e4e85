#include "ExternalTool.h"
#include "TestDatabase.h"

#include "report/SeedTemplates.h"
#include "report/TemplateStorage.h"

#include "db/Statement.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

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
        for (int key : {1, 2})
            exec(QStringLiteral("INSERT INTO MAL02_IO_RECORDS (MAL02_KEY, GEN03_KEY, MAL02_BRUT_WEIGHT, MAL02_TARA) "
                                "VALUES (%1, 1, %2, 10000)")
                     .arg(key)
                     .arg(20000 + key));
        db::Statement insert(
            m_db->transaction(),
            QStringLiteral("INSERT INTO SQL01_FRREPORTS (SQL01_KEY, SQL04_KEY, SQL01_REPORT_NAME, SQL01_REPORT_BIN) "
                           "VALUES (5, 31, 'Ticket', :B)"));
        insert.setParameter(QStringLiteral("B"), TemplateStorage::save(SeedTemplates::weighingTicket()));
        insert.execute();
        m_db->transaction().commitRetaining();
    }

    void exec(const QString &sql) { db::Statement::executeImmediate(m_db->transaction(), sql); }

    ToolRun run(const QStringList &arguments)
    {
        QProcess tool;
        tool.start(QStringLiteral(VELMOR_REPORT_TOOL),
                   QStringList{QStringLiteral("--database"), m_db->name()} + arguments);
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
    const ToolRun result = run({QStringLiteral("--template"), path(QStringLiteral("ticket.fr4")),
                                QStringLiteral("--group"), QStringLiteral("31"), QStringLiteral("--format"),
                                QStringLiteral("csv"), QStringLiteral("--output"), path(QStringLiteral("t.csv"))});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    QFile csv(path(QStringLiteral("t.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(csv.readAll());
    EXPECT_EQ(text.count(QStringLiteral("WEIGHING TICKET")), 2);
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
         {"--report", "5", "--format", "rtf", "--output", out},
         QStringLiteral("Unknown format \"rtf\"")},
        {"rejected filter",
         {"--report", "5", "--filter", "NO_SUCH_COLUMN=1", "--format", "pdf", "--output", out},
         QStringLiteral("NO_SUCH_COLUMN")},
        {"missing output", {"--report", "5", "--format", "pdf"}, QStringLiteral("--output")},
        {"both sources",
         {"--report", "5", "--template", "x.fr4", "--format", "pdf", "--output", out},
         QStringLiteral("either")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const ToolRun result = run(c.arguments);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.errors.contains(c.message)) << result.errors.toStdString();
    }
    EXPECT_FALSE(QFile::exists(out));
}
