/*
 * Tests printing a weighing ticket for a record that SetUp completes on station "1" in an embedded
 * database, with a first weighing of 14200 and a second of 5200. The form's environment sends the
 * prepared report to a PDF file in a temporary directory and collects warnings in a list instead
 * of showing them. The PDF is read back as text through the external pdftotext tool. MAL02_ISPRINT
 * reads "E" after a successful print and stays "H" when nothing was shown.
 */
#include "StationFixture.h"

#include "db/DataSet.h"
#include "report/DirektPrintUnit.h"
#include "report/PdfExporter.h"
#include "station/Weighing.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using core::weighing::WeightReading;
using report::TDirektPrintForm;
using station::Weighing;
using namespace station::test;

namespace {

class TicketPrintTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_db = support::TestDatabase::embedded();
        addMasterData(tr());
        m_weighing = std::make_unique<Weighing>(tr(), kUserKey);
        m_weighing->openStation(QStringLiteral("1"));
        m_weighing->openRecords();
        // An ASSERT in SetUp fails the test and skips its body, so no test runs against a
        // half-made record.
        ASSERT_EQ(m_weighing->firstWeighing(WeightReading::delivered(QStringLiteral("14200"))).outcome,
                  Weighing::Outcome::Saved);
        ASSERT_EQ(m_weighing->secondWeighing(WeightReading::delivered(QStringLiteral("5200"))).outcome,
                  Weighing::Outcome::Saved);
        // Key of the current record after both saves; tests compare it with the ticket number and
        // with the record that is current after printing.
        m_key = m_weighing->IOIBQuery().value(QStringLiteral("MAL02_KEY")).toLongLong();
    }

    db::Transaction &tr() { return m_db->transaction(); }

    // Prints to a PDF file instead of a printer.
    TDirektPrintForm::Environment environment()
    {
        TDirektPrintForm::Environment env;
        env.transaction = &tr();
        env.activeUser = [] { return QStringLiteral("MASTER"); };
        // The int argument is ignored; keeping the texts lets tests compare the exact warning
        // list.
        env.showWarning = [this](const QString &text, int) { m_warnings << text; };
        // The printer name is ignored, so a PDF file exists only if a report actually reached this
        // callback.
        env.print = [this](const report::PreparedReport &prepared, const QString &) {
            report::PdfExporter::write(prepared, m_pdf);
        };
        return env;
    }

    // There is no WHERE clause, so the value is meaningful only while the table holds the single
    // record made in SetUp.
    QString printed() { return scalar(tr(), QStringLiteral("SELECT MAL02_ISPRINT FROM MAL02_IO_RECORDS")).toString(); }

    std::unique_ptr<support::TestDatabase> m_db;
    std::unique_ptr<Weighing> m_weighing;
    qint64 m_key = 0;
    QTemporaryDir m_dir;
    // m_dir is declared before m_pdf, so it is already constructed when this initializer builds
    // the path inside it.
    QString m_pdf = m_dir.filePath(QStringLiteral("ticket.pdf"));
    QStringList m_warnings;
};

// Passing "-" as the output makes pdftotext write to stdout, and the wait allows 60 seconds.
// simplified() collapses the layout's runs of spaces, so a string such as "NET: 9.000 kg" matches
// however the columns were padded.
QString pdfText(const QString &path)
{
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    EXPECT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 0);
    return QString::fromUtf8(tool.readAllStandardOutput()).simplified();
}

} // namespace

TEST_F(TicketPrintTest, PrintedTicketMarksTheRecord)
{
    TDirektPrintForm form(environment());
    EXPECT_EQ(m_weighing->printTicket(form, TDirektPrintForm::kModePrint), Weighing::PrintOutcome::MarkedPrinted);
    EXPECT_TRUE(m_warnings.isEmpty());
    const QString text = pdfText(m_pdf);
    // 14200 minus 5200 gives the 9.000 kg net, with a dot as the thousands separator.
    for (const char *expected : {"CA 1234 AB", "Gross: 14.200 kg", "Tare: 5.200 kg", "NET: 9.000 kg"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("No: %1").arg(m_key))) << text.toStdString();
    EXPECT_EQ(printed(), QStringLiteral("E"));
    // Printing must leave the same record current.
    EXPECT_EQ(m_weighing->IOIBQuery().value(QStringLiteral("MAL02_KEY")).toLongLong(), m_key);
}

TEST_F(TicketPrintTest, NothingShownLeavesTheRecordUnprinted)
{
    // Each case takes away something the print needs: the record is pointed at template key 999,
    // or the group statement row 31 is deleted. The warning texts keep their exact spacing.
    const struct
    {
        const char *name;
        QString statement;
        QString warning;
    } cases[] = {
        {"template missing", QStringLiteral("UPDATE MAL02_IO_RECORDS SET SQL01_KEY = 999"),
         QStringLiteral("Report Not Found. ")},
        {"group statement missing", QStringLiteral("DELETE FROM SQL04_WIZARDHEADER WHERE SQL04_KEY = 31"),
         QStringLiteral(" SQL Not Found. ")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        exec(tr(), c.statement);
        // The dataset was read before the statement, so it has to be refreshed to see the change.
        m_weighing->IOIBQuery().refresh();
        // Cases share one fixture, so warnings from the previous case are dropped first.
        m_warnings.clear();
        TDirektPrintForm form(environment());
        EXPECT_EQ(m_weighing->printTicket(form, TDirektPrintForm::kModePrint), Weighing::PrintOutcome::NothingShown);
        EXPECT_EQ(m_warnings, QStringList{c.warning});
        EXPECT_EQ(printed(), QStringLiteral("H"));
        EXPECT_FALSE(QFile::exists(m_pdf));
    }
}

TEST_F(TicketPrintTest, APlainUserSeesTheTicketedRecordUntilTheRecordsAreReadAgain)
{
    const QString plainUsersCondition = QStringLiteral("MAL02_CR_DATE = CURRENT_DATE  AND  MAL02_ISPRINT = 'H'");
    // Yesterday's unprinted record is excluded by the CURRENT_DATE condition, so only the SetUp
    // record is read.
    exec(tr(),
         QStringLiteral("INSERT INTO MAL02_IO_RECORDS (MAL02_KEY, MAL02_WEIGHING1, MAL02_CR_DATE, MAL02_ISPRINT) "
                        "VALUES (900, 7000, CURRENT_DATE - 1, 'H')"));
    m_weighing->openRecords(plainUsersCondition);
    db::DataSet &records = m_weighing->IOIBQuery();
    records.fetchAll();
    ASSERT_EQ(records.recordCount(), 1);
    TDirektPrintForm form(environment());
    ASSERT_EQ(m_weighing->printTicket(form, TDirektPrintForm::kModePrint), Weighing::PrintOutcome::MarkedPrinted);
    // After printing, the row stays in the open dataset and shows "E".
    EXPECT_EQ(records.recordCount(), 1);
    EXPECT_EQ(records.value(QStringLiteral("MAL02_ISPRINT")).toString(), QStringLiteral("E"));
    // Only re-reading applies the condition again, and it then drops the now-printed record.
    records.refresh();
    EXPECT_TRUE(records.isEmpty());
}
