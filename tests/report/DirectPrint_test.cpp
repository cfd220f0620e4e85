/*
 * Tests drive TDirektPrintForm::DirectShowReport against a test database that SetUp fills with one
 * car, one firm, two weighing records and a wizard field whose name holds a quote. Most tests
 * store a template in SQL01_FRREPORTS under a group key, then call the form with an Environment
 * whose callbacks record warnings, previews and printed reports in fixture members instead of
 * opening any window. They check the returned Shown value and the recorded report, and read its
 * text back by writing it to a real PDF. One test uses a server database and a second connection
 * to see when the form's work is committed.
 */
#include "ExternalTool.h"
#include "SampleTemplates.h"
#include "TestDatabase.h"

#include "report/DataTree.h"
#include "report/DesignCanvas.h"
#include "report/DirektPrintUnit.h"
#include "report/PdfExporter.h"
#include "report/PreviewWindow.h"
#include "report/ReportDesigner.h"
#include "report/SeedTemplates.h"
#include "report/TemplateStorage.h"

#include "db/Error.h"
#include "db/Statement.h"

#include <QDate>
#include <QTemporaryDir>
#include <QTime>

#include <gtest/gtest.h>

using namespace report;

namespace {

class DirectPrintTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every statement of the fixture runs through this database's transaction, reached through
        // tr().
        m_db = support::TestDatabase::embedded();
        exec(QStringLiteral("INSERT INTO GEN03_CARS (GEN03_KEY, GEN03_CAR_NO) VALUES (1, 'CA 1234 AB')"));
        exec(QStringLiteral("INSERT INTO CAR01_FIRMALAR (CAR01_KEY, CAR01_NAME) VALUES (1, 'Kum Ltd')"));
        // Two records are inserted with keys 1 and 2. For key 2, %2 is 10002 and %3 is 30002, so
        // weighing 1 and tare are 10002, while weighing 2 and gross are 30002. The preview test
        // reads these back as 10.002 kg, 30.002 kg and a net of 20.000 kg.
        for (int key : {1, 2}) {
            exec(QStringLiteral(
                     "INSERT INTO MAL02_IO_RECORDS (MAL02_KEY, GEN03_KEY, CAR01_KEY, MAL02_WEIGHING1, MAL02_WEIGHING2, "
                     "MAL02_BRUT_WEIGHT, MAL02_TARA, MAL02_CR_DATE, MAL02_CR_TIME) VALUES (%1, 1, 1, %2, %3, %3, %2, "
                     "'2026-12-12', '07:05:09')")
                     .arg(key)
                     .arg(10000 + key)
                     .arg(30000 + key));
        }
        // The doubled quote stores the field name IT'S. The script test looks up this field with
        // gfl("IT'S") and expects the caption back.
        exec(QStringLiteral("INSERT INTO SQL03_WIZARDFIELDS (SQL03_KEY, SQL03_FLD_NAME, SQL03_FLD_DISPLAY) "
                            "VALUES (9001, 'IT''S', 'Quoted caption')"));
        // The temporary directory lives as long as the fixture; shownText writes its PDF into it.
        m_tmpDir = std::make_unique<QTemporaryDir>();
    }

    db::Transaction &tr() { return m_db->transaction(); }
    void exec(const QString &sql) { db::Statement::executeImmediate(tr(), sql); }

    // Stores a template row under a report key and a group key, named "Template <key>". That name
    // is what the preview and print tests compare against. An empty byte array is stored as SQL
    // NULL, which the empty-template test relies on.
    void storeTemplate(int key, int group, const QByteArray &stored)
    {
        db::Statement insert(
            tr(),
            QStringLiteral("INSERT INTO SQL01_FRREPORTS (SQL01_KEY, SQL04_KEY, SQL01_REPORT_NAME, SQL01_REPORT_BIN) "
                           "VALUES (:K, :G, :N, :B)"));
        insert.setParameter(QStringLiteral("K"), key);
        insert.setParameter(QStringLiteral("G"), group);
        insert.setParameter(QStringLiteral("N"), QStringLiteral("Template %1").arg(key));
        insert.setParameter(QStringLiteral("B"), stored.isEmpty() ? QVariant() : QVariant(stored));
        insert.execute();
    }

    // Reads back the stored template column of one report key. It returns an empty array when no
    // row matches.
    QByteArray storedBytes(int key)
    {
        db::Statement select(
            tr(), QStringLiteral("SELECT SQL01_REPORT_BIN FROM SQL01_FRREPORTS WHERE SQL01_KEY=%1").arg(key));
        select.execute();
        return select.fetch() ? select.value(0).toByteArray() : QByteArray();
    }

    // Builds the callbacks the form calls in place of real dialogs. A warning is recorded as
    // "text|milliseconds" so that a test can compare both parts as one string. The preview
    // callback also checks that the preview is not maximized and sits at zoom 1.0 when it is
    // shown. The print callback keeps the report name that was passed in.
    TDirektPrintForm::Environment environment()
    {
        TDirektPrintForm::Environment env;
        env.transaction = &tr();
        env.activeUser = [] { return QStringLiteral("MASTER"); };
        env.showWarning = [this](const QString &text, int ms) {
            m_warnings << QStringLiteral("%1|%2").arg(text).arg(ms);
        };
        env.showPreview = [this](PreviewWindow &preview) {
            EXPECT_FALSE(preview.isMaximized());
            EXPECT_DOUBLE_EQ(preview.zoom(), 1.0);
            m_shown = preview.report();
            ++m_previews;
        };
        env.print = [this](const PreparedReport &report, const QString &name) {
            m_printedName = name;
            m_shown = report;
        };
        return env;
    }

    // The text of the last shown or printed report, read back from a real PDF.
    QString shownText()
    {
        // Each call overwrites the same file, so only the last shown or printed report is read.
        const QString pdf = m_tmpDir->filePath(QStringLiteral("shown.pdf"));
        PdfExporter::write(m_shown, pdf);
        QString text;
        for (int p = 1; p <= test::pdfPageCount(pdf); ++p)
            text += test::pdfPageText(pdf, p);
        // simplified() collapses runs of whitespace into single spaces, so the expected phrases
        // match no matter how the PDF text was broken into lines.
        return text.simplified();
    }

    std::unique_ptr<support::TestDatabase> m_db;
    std::unique_ptr<QTemporaryDir> m_tmpDir;
    QStringList m_warnings;
    PreparedReport m_shown;
    int m_previews = 0;
    QString m_printedName;
};

// Builds a template with one master-data band holding one stretching text object. Because the band
// repeats once per data row, a test can count rows by counting the prepared items.
ReportTemplate textTemplate(const QString &text)
{
    ReportTemplate tmpl;
    Band data;
    data.kind = Band::Kind::MasterData;
    data.name = QStringLiteral("Data");
    data.heightMm = 30;
    ReportObject obj = test::textObject(QStringLiteral("Memo1"), 0, 0, 190, 6, text);
    obj.stretch = true;
    data.objects.append(obj);
    tmpl.bands.append(data);
    return tmpl;
}

} // namespace

TEST_F(DirectPrintTest, MissingGroupOrTemplateWarns)
{
    storeTemplate(5, 31, TemplateStorage::save(SeedTemplates::weighingTicket()));
    // An unknown group gives " SQL Not Found. " and an unknown report gives "Report Not Found. ",
    // each shown for 2000 ms. Keys followed by " OR 1=1" must give the same warnings as keys that
    // do not exist.
    const struct
    {
        QString sqlKey;
        QString repKey;
        QString warning;
    } cases[] = {
        {QStringLiteral("999"), QStringLiteral("5"), QStringLiteral(" SQL Not Found. |2000")},
        {QStringLiteral("31"), QStringLiteral("999"), QStringLiteral("Report Not Found. |2000")},
        {QStringLiteral("31 OR 1=1"), QStringLiteral("5"), QStringLiteral(" SQL Not Found. |2000")},
        {QStringLiteral("31"), QStringLiteral("5 OR 1=1"), QStringLiteral("Report Not Found. |2000")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sqlKey.toStdString() + " / " + c.repKey.toStdString());
        m_warnings.clear();
        // A new form per case keeps each case free of state left by the one before it.
        TDirektPrintForm form(environment());
        EXPECT_EQ(form.DirectShowReport(c.sqlKey, c.repKey, TDirektPrintForm::kModeShow,
                                        QStringLiteral("MAL02_IO_RECORDS.MAL02_KEY=1")),
                  TDirektPrintForm::Shown::Nothing);
        EXPECT_EQ(m_warnings, QStringList{c.warning});
        EXPECT_EQ(m_previews, 0);
    }
}

TEST_F(DirectPrintTest, PreviewShowsTheOneRecordOfTheFilter)
{
    storeTemplate(5, 31, TemplateStorage::save(SeedTemplates::weighingTicket()));
    TDirektPrintForm form(environment());
    EXPECT_EQ(form.DirectShowReport(QStringLiteral("31"), QStringLiteral("5"), TDirektPrintForm::kModeShow,
                                    QStringLiteral("MAL02_IO_RECORDS.MAL02_KEY=2")),
              TDirektPrintForm::Shown::Preview);
    EXPECT_TRUE(m_warnings.isEmpty());
    ASSERT_EQ(m_previews, 1);
    // The filter selects only key 2, so the ticket fills exactly one page.
    ASSERT_EQ(m_shown.pages.size(), 1);
    EXPECT_EQ(m_shown.tmpl->name, QStringLiteral("Template 5"));
    const QString text = shownText();
    // 10002 is shown as "10.002 kg", and the stored date 2026-12-12 is shown as day.month.year.
    for (const char *expected : {"No: 2", "CA 1234 AB", "Kum Ltd", "First weighing: 10.002 kg 12.12.2026 07:05:09",
                                 "Gross: 30.002 kg", "NET: 20.000 kg"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n" << text.toStdString();
}

TEST_F(DirectPrintTest, FilterReplacesTheWhereClause)
{
    // The group's script has its own WHERE MAL02_KEY = 1. These cases show how the filter argument
    // interacts with that condition.
    exec(QStringLiteral(
        "UPDATE SQL04_WIZARDHEADER SET SQL04_SQL_SCRIPT = "
        "'SELECT MAL02_KEY, MAL02_NET_WEIGHT FROM MAL02_IO_RECORDS WHERE MAL02_KEY = 1 ORDER BY MAL02_KEY' "
        "WHERE SQL04_KEY = 31"));
    storeTemplate(6, 31,
                  TemplateStorage::save(textTemplate(QStringLiteral("Key [XSorgu.MAL02_KEY] / [GetSQLText()]"))));
    // A non-empty filter replaces the script's condition: MAL02_KEY=2 gives only key 2, and
    // MAL02_KEY>0 gives both rows in key order. An empty filter keeps the script's own condition,
    // so only key 1 is shown.
    const struct
    {
        QString filter;
        QStringList keys;
    } cases[] = {
        {QStringLiteral("MAL02_KEY=2"), {QStringLiteral("Key 2")}},
        {QString(), {QStringLiteral("Key 1")}},
        {QStringLiteral("MAL02_KEY>0"), {QStringLiteral("Key 1"), QStringLiteral("Key 2")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.filter.toStdString());
        TDirektPrintForm form(environment());
        form.DirectShowReport(QStringLiteral("31"), QStringLiteral("6"), TDirektPrintForm::kModeShow, c.filter);
        QStringList keys;
        QString sql;
        // Each prepared item is one row's text. The key part comes before " / ", and the SQL
        // returned by GetSQLText() comes after it. sql ends up holding the text of the last row.
        for (const PreparedItem &item : m_shown.pages.at(0).items) {
            keys << item.text.section(QStringLiteral(" / "), 0, 0);
            sql = item.text.section(QStringLiteral(" / "), 1);
        }
        EXPECT_EQ(keys, c.keys);
        if (!c.filter.isEmpty()) {
            // The filter is wrapped in parentheses after WHERE, and the script's original
            // condition no longer appears.
            EXPECT_TRUE(sql.contains(QStringLiteral("WHERE (%1)").arg(c.filter))) << sql.toStdString();
            EXPECT_FALSE(sql.contains(QStringLiteral("MAL02_KEY = 1"))) << sql.toStdString();
        }
    }
}

TEST_F(DirectPrintTest, ScriptFunctionsOfTheDirectPrintColumn)
{
    // GetActivUser returns env.activeUser. gfl and GFL look up the SQL03 caption for a field name,
    // and an unknown name gives an empty text. DayBetween from 01.12.2026 to 04.12.2026 07:00
    // gives 3 whole days. GetTrkWhere is empty here. SQL_SetWhere appends the condition as WHERE
    // (A=1).
    const QString text = QStringLiteral("user=[GetActivUser()];caption=[gfl(\"IT'S\")];none=[GFL('NO_SUCH')];"
                                        "days=[DayBetween('01.12.2026', '04.12.2026 07:00')];trk=[GetTrkWhere()];"
                                        "where=[SQL_SetWhere('SELECT A FROM T', 'A=1', false)]");
    storeTemplate(7, 31, TemplateStorage::save(textTemplate(text)));
    TDirektPrintForm form(environment());
    form.DirectShowReport(QStringLiteral("31"), QStringLiteral("7"), TDirektPrintForm::kModeShow,
                          QStringLiteral("MAL02_IO_RECORDS.MAL02_KEY=1"));
    ASSERT_EQ(m_shown.pages.at(0).items.size(), 1);
    const QString shown = m_shown.pages.at(0).items.at(0).text;
    for (const char *expected :
         {"user=MASTER;", "caption=Quoted caption;", "none=;", "days=3;", "trk=;", "where=SELECT A FROM T"})
        EXPECT_TRUE(shown.contains(QLatin1String(expected))) << expected << "\n" << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("WHERE (A=1)"))) << shown.toStdString();
}

TEST_F(DirectPrintTest, EmptyTemplateStillOpensAPreview)
{
    // The template column is stored as NULL, yet the form still shows a preview of one empty page.
    storeTemplate(8, 31, QByteArray());
    TDirektPrintForm form(environment());
    EXPECT_EQ(form.DirectShowReport(QStringLiteral("31"), QStringLiteral("8"), TDirektPrintForm::kModeShow, QString()),
              TDirektPrintForm::Shown::Preview);
    EXPECT_EQ(m_previews, 1);
    ASSERT_EQ(m_shown.pages.size(), 1);
    EXPECT_TRUE(m_shown.pages.at(0).items.isEmpty());
}

TEST_F(DirectPrintTest, PrintModeUsesThePrinterWithoutPreview)
{
    storeTemplate(5, 31, TemplateStorage::save(SeedTemplates::weighingTicket()));
    TDirektPrintForm form(environment());
    // In print mode the report and the template name go to env.print, and no preview is opened.
    EXPECT_EQ(form.DirectShowReport(QStringLiteral("31"), QStringLiteral("5"), TDirektPrintForm::kModePrint,
                                    QStringLiteral("MAL02_IO_RECORDS.MAL02_KEY=1")),
              TDirektPrintForm::Shown::Printed);
    EXPECT_EQ(m_previews, 0);
    EXPECT_EQ(m_printedName, QStringLiteral("Template 5"));
    EXPECT_TRUE(shownText().contains(QStringLiteral("No: 1")));
}

TEST_F(DirectPrintTest, UnknownModeShowsNothing)
{
    storeTemplate(5, 31, TemplateStorage::save(SeedTemplates::weighingTicket()));
    TDirektPrintForm form(environment());
    // The mode value 4 is none of the named modes, so neither a preview nor a print callback runs.
    EXPECT_EQ(form.DirectShowReport(QStringLiteral("31"), QStringLiteral("5"), 4, QString()),
              TDirektPrintForm::Shown::Nothing);
    EXPECT_EQ(m_previews, 0);
    EXPECT_TRUE(m_printedName.isEmpty());
}

TEST_F(DirectPrintTest, DesignerSavesIntoTheTemplateColumn)
{
    storeTemplate(5, 31, TemplateStorage::save(SeedTemplates::weighingTicket()));
    // The designer comes through env.designer. The showDesigner callback plays the user's part: it
    // collects the field names under the first data-tree node, adds a text object, saves, and
    // previews from the designer.
    ReportDesigner designer;
    TDirektPrintForm::Environment env = environment();
    env.designer = &designer;
    QStringList fields;
    QStringList previewTexts;
    env.showDesigner = [&fields, &previewTexts](ReportDesigner &d) {
        fields = QStringList();
        for (int i = 0; i < d.dataTree()->topLevelItem(0)->childCount(); ++i)
            fields << d.dataTree()->topLevelItem(0)->child(i)->text(0);
        d.canvas()->select(0, -1);
        d.addObject(ReportObject::Kind::Text);
        d.save();
        for (const PreparedPage &page : d.preparePreview().pages) {
            for (const PreparedItem &item : page.items)
                previewTexts << item.text;
        }
    };
    TDirektPrintForm form(env);
    EXPECT_EQ(
        form.DirectShowReport(QStringLiteral("31"), QStringLiteral("5"), TDirektPrintForm::kModeDesign, QString()),
        TDirektPrintForm::Shown::Designer);
    EXPECT_TRUE(fields.contains(QStringLiteral("MAL02_NET_WEIGHT")));
    EXPECT_TRUE(fields.contains(QStringLiteral("CAR01_NAME1")));
    // Preview from the designer runs over the group's real rows.
    EXPECT_TRUE(previewTexts.contains(QStringLiteral("No: 1")));
    EXPECT_TRUE(previewTexts.contains(QStringLiteral("No: 2")));
    const QByteArray stored = storedBytes(5);
    // The saved column starts with the gzip magic bytes, the form that TemplateStorage::load reads
    // back.
    ASSERT_TRUE(stored.startsWith("\x1f\x8b"));
    const ReportTemplate saved = TemplateStorage::load(stored);
    // The object added in the designer makes the first band one object longer than the seed
    // ticket's.
    EXPECT_EQ(saved.bands.at(0).objects.size(), SeedTemplates::weighingTicket().bands.at(0).objects.size() + 1);
}

TEST_F(DirectPrintTest, DeliveredTemplatesPrintFromANewDatabase)
{
    // Invoice F-3 has one line of 20000 kg at a price of 0.05. 20000 × 0.05 gives the "Total
    // 20.000 1.000,00" expected below.
    exec(QStringLiteral("INSERT INTO INV01_INVOICE (INV01_KEY, CAR01_KEY, INV01_NO, INV01_CR_DATE) VALUES (3, 1, "
                        "'F-3', '2026-12-01')"));
    exec(QStringLiteral("INSERT INTO MAL01_STOKKARTI (MAL01_KEY, MAL01_KOD, MAL01_NAME) VALUES (1, 'S01', 'Sand')"));
    exec(QStringLiteral("INSERT INTO INV02_IO_RECORDS (INV02_KEY, INV01_KEY, MAL01_KEY, INV02_NET_WEIGHT, INV02_PRICE) "
                        "VALUES (1, 3, 1, 20000, 0.05)"));
    const struct
    {
        QString group;
        QString report;
        QString filter;
        QStringList expected;
    } cases[] = {
        {QStringLiteral("31"),
         QString::number(SeedTemplates::kTicketKey),
         QStringLiteral("MAL02_IO_RECORDS.MAL02_KEY=1"),
         {QStringLiteral("WEIGHING TICKET"), QStringLiteral("No: 1"), QStringLiteral("NET: 20.000 kg")}},
        {QStringLiteral("39"),
         QString::number(SeedTemplates::kInvoiceKey),
         QStringLiteral("INV01_KEY=3"),
         {QStringLiteral("No: F-3"), QStringLiteral("Kum Ltd"), QStringLiteral("S01 Sand"),
          QStringLiteral("Total 20.000 1.000,00")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.group.toStdString());
        TDirektPrintForm form(environment());
        form.DirectShowReport(c.group, c.report, TDirektPrintForm::kModeShow, c.filter);
        const QString text = shownText();
        for (const QString &expected : c.expected)
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    }
    EXPECT_TRUE(m_warnings.isEmpty());
}

TEST(DirectPrintCommit, PreviewEndsWithCommitRetaining)
{
    // This test needs a server and a second connection, so it uses its own database instead of the
    // fixture.
    auto server = support::TestDatabase::server();
    db::Transaction &tr = server->transaction();
    db::Statement::executeImmediate(
        tr,
        QStringLiteral(
            "INSERT INTO SQL01_FRREPORTS (SQL01_KEY, SQL04_KEY, SQL01_REPORT_NAME) VALUES (9, 31, 'Empty')"));
    // The insert runs in tr and is not committed, so other connections must not see it yet.
    db::Statement::executeImmediate(
        tr, QStringLiteral("INSERT INTO GEN05_STORE (GEN05_KEY, GEN05_NAME) VALUES (77, 'Not yet committed')"));
    db::Database other(server->name(), server->params());
    other.open();
    // Counts the uncommitted row from the other connection in a fresh transaction, committing it
    // so that each call sees the current state. It returns -1 if the count query returns no row.
    const auto visibleElsewhere = [&other] {
        db::Transaction look(other);
        db::Statement count(look, QStringLiteral("SELECT COUNT(*) FROM GEN05_STORE WHERE GEN05_KEY = 77"));
        count.execute();
        const int found = count.fetch() ? count.value(0).toInt() : -1;
        count.close();
        look.commit();
        return found;
    };
    EXPECT_EQ(visibleElsewhere(), 0);
    TDirektPrintForm::Environment env;
    env.transaction = &tr;
    // Any warning fails the test, since report 9 in group 31 must be found.
    env.showWarning = [](const QString &text, int) { ADD_FAILURE() << text.toStdString(); };
    // While the preview is open, nothing has been committed yet.
    env.showPreview = [&](PreviewWindow &) { EXPECT_EQ(visibleElsewhere(), 0); };
    TDirektPrintForm form(env);
    form.DirectShowReport(QStringLiteral("31"), QStringLiteral("9"), TDirektPrintForm::kModeShow, QString());
    // After the call the row is visible elsewhere, yet tr is still in a transaction: the commit
    // keeps it open.
    EXPECT_EQ(visibleElsewhere(), 1);
    EXPECT_TRUE(tr.inTransaction());
}

TEST_F(DirectPrintTest, StatementRejectedByTheServerIsThrown)
{
    // The group's script names a column that does not exist. The resulting db::Error must leave
    // DirectShowReport as an exception rather than as a warning, and no preview is opened.
    exec(QStringLiteral("UPDATE SQL04_WIZARDHEADER SET SQL04_SQL_SCRIPT = 'SELECT NO_SUCH_COLUMN FROM "
                        "MAL02_IO_RECORDS' WHERE SQL04_KEY = 31"));
    storeTemplate(5, 31, TemplateStorage::save(SeedTemplates::weighingTicket()));
    TDirektPrintForm form(environment());
    try {
        form.DirectShowReport(QStringLiteral("31"), QStringLiteral("5"), TDirektPrintForm::kModeShow, QString());
        ADD_FAILURE() << "no error";
    } catch (const db::Error &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("NO_SUCH_COLUMN"))) << e.message().toStdString();
    }
    EXPECT_EQ(m_previews, 0);
}
