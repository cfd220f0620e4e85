/*
 * Checks the seeded ticket and invoice templates against the SQL files in the source tree and by
 * printing them to PDF. Source files are read from the source directory: each group's SELECT is
 * pulled out of seed.sql and its output columns listed, with table.* expanded from schema.sql, so
 * every XSorgu field a template reads can be checked against that list. Other tests decode the hex
 * blobs that insertStatements produces, require the checked-in templates.sql to contain them
 * verbatim, and render both templates from in-memory rows to PDF. The PDF text is then read back
 * and searched for the expected printed strings.
 */
#include "ExternalTool.h"

#include "report/BracketText.h"
#include "report/MemoryDataSource.h"
#include "report/PdfExporter.h"
#include "report/ReportEngine.h"
#include "report/SeedTemplates.h"
#include "report/TemplateStorage.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTime>

#include <gtest/gtest.h>

using namespace report;

namespace {

QString readSource(const QString &relative)
{
    QFile file(QStringLiteral(VELMOR_SOURCE_DIR "/") + relative);
    // If the file cannot be opened, this records a failure and the function goes on to return
    // empty content, so callers see no text rather than stopping.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
    return QString::fromUtf8(file.readAll());
}

// Fields a template reads from XSorgu.
QSet<QString> fieldsUsed(const ReportTemplate &tmpl)
{
    // Captures the name after each XSorgu. prefix, so "[XSorgu.MAL02_KEY]" yields MAL02_KEY; being
    // static, the pattern is built once for all calls.
    static const QRegularExpression kField(QStringLiteral(R"(XSorgu\.([A-Za-z0-9_]+))"));
    QSet<QString> fields;
    for (const Band &band : tmpl.bands) {
        // The band condition is scanned together with every object's text, because a field used
        // only in a condition must also exist in the statement.
        QStringList texts{band.condition};
        for (const ReportObject &obj : band.objects)
            texts << obj.text;
        for (const QString &text : texts) {
            for (const QRegularExpressionMatch &m : kField.globalMatch(text))
                fields.insert(m.captured(1));
        }
    }
    return fields;
}

// The output column names of a seeded group statement, with table.* expanded from the schema.
QSet<QString> statementColumns(int group)
{
    const QString seed = readSource(QStringLiteral("src/db/sql/seed.sql"));
    // With DotMatchesEverything and lazy quantifiers this takes the first quoted SELECT of an
    // INSERT whose VALUES begin with the group number, ending at the first "');", so the statement
    // may span many lines.
    const QRegularExpression insert(QStringLiteral(R"(VALUES \(%1,.*?'(SELECT.*?)'\);)").arg(group),
                                    QRegularExpression::DotMatchesEverythingOption);
    const QString statement = insert.match(seed).captured(1);
    EXPECT_FALSE(statement.isEmpty()) << "group " << group;
    // Only the select list matters: everything before the first line that starts with FROM.
    const QString selectList = statement.section(QStringLiteral("\nFROM"), 0, 0);
    QSet<QString> columns;
    // Takes the last word before each comma or line end, so "X.A AS B," gives B and "T.C" at a
    // line end gives C; a "T.*" entry yields nothing here because the star is not a word
    // character.
    for (const QRegularExpressionMatch &m :
         QRegularExpression(QStringLiteral(R"((\w+)\s*(?:,|$))"), QRegularExpression::MultilineOption)
             .globalMatch(selectList))
        columns.insert(m.captured(1));
    const QString schema = readSource(QStringLiteral("src/db/sql/schema.sql"));
    // Each table.* is replaced by that table's columns: the schema text between "CREATE TABLE name
    // (" and the next ");" is scanned, and every indented line adds its first word, so "
    // MAL02_KEY INTEGER," adds MAL02_KEY.
    for (const QRegularExpressionMatch &star :
         QRegularExpression(QStringLiteral(R"((\w+)\.\*)")).globalMatch(selectList)) {
        const QString table = schema.section(QStringLiteral("CREATE TABLE %1 (").arg(star.captured(1)), 1)
                                  .section(QStringLiteral(");"), 0, 0);
        for (const QRegularExpressionMatch &c :
             QRegularExpression(QStringLiteral(R"(^\s+(\w+)\s)"), QRegularExpression::MultilineOption)
                 .globalMatch(table))
            columns.insert(c.captured(1));
    }
    return columns;
}

MemoryDataSource ticketRow()
{
    // Ordered pairs keep each name beside its value; the loop below splits them into a name list
    // and one row whose positions match.
    const QList<std::pair<QString, QVariant>> values{
        {"MAL02_KEY", 4711},
        {"GEN02_NAME", "Gate 1"},
        {"GEN03_CAR_NO", "CA 1234 AB"},
        {"GEN03_REMORA", "CA 77 R"},
        {"GEN04_NAME", "Ivan"},
        {"GEN04_LAST_NAME", "Petrov"},
        {"CAR01_NAME", "Kum Ltd"},
        {"CAR02_ADRES", "Sea Road 5"},
        {"CAR02_CITY", "Varna"},
        {"MAL01_KOD", "S01"},
        {"MAL01_NAME", "Sand"},
        {"GEN05_NAME", "Yard"},
        {"MAL02_WEIGHING1", 12400.0},
        {"MAL02_WEIGHING2", 38250.0},
        {"MAL02_CR_DATE", QDate(2026, 12, 12)},
        {"MAL02_CR_TIME", QTime(7, 5, 9)},
        {"MAL02_BRUT_WEIGHT", 38250.0},
        {"MAL02_BRUT_WEIGHT_DATE", QDate(2026, 12, 12)},
        {"MAL02_BRUT_WEIGHT_TIME", QTime(9, 40, 0)},
        {"MAL02_TARA", 12400.0},
        {"MAL02_TARA_DATE", QDate(2026, 12, 12)},
        {"MAL02_TARA_TIME", QTime(7, 5, 9)},
        {"MAL02_NET_WEIGHT", 25850.0},
        {"MAL02_NOT", QVariant()},
        {"SYS01_ADI", "Maria"},
        {"SYS01_SOYADI", "Dimitrova"},
    };
    QStringList names;
    QVariantList row;
    for (const auto &[name, value] : values) {
        names << name;
        row << value;
    }
    // A data source holding exactly one record.
    return MemoryDataSource(names, {row});
}

} // namespace

TEST(SeedTemplates, ReadOnlyFieldsOfTheirGroupStatements)
{
    // Each template is paired with the group number of the seed.sql statement that feeds it.
    const struct
    {
        const char *label;
        ReportTemplate tmpl;
        int group;
    } cases[] = {{"ticket", SeedTemplates::weighingTicket(), 31}, {"invoice", SeedTemplates::invoice(), 39}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const QSet<QString> available = statementColumns(c.group);
        // Stops with one clear failure when the statement was not found or parsed, instead of one
        // failure per field below.
        ASSERT_GT(available.size(), 10);
        for (const QString &field : fieldsUsed(c.tmpl))
            EXPECT_TRUE(available.contains(field)) << field.toStdString();
    }
}

TEST(SeedTemplates, InsertStatementsCarryTheStoredForm)
{
    const QString sql = SeedTemplates::insertStatements();
    // Captures the two leading numbers and the hex literal that follows on the next line; the
    // quoted name between them is skipped.
    const QRegularExpression hex(QStringLiteral(R"(VALUES \((\d+), (\d+), '[^']*',\nx'([0-9A-F]+)')"));
    QList<ReportTemplate> loaded;
    for (const QRegularExpressionMatch &m : hex.globalMatch(sql)) {
        const QByteArray stored = QByteArray::fromHex(m.captured(3).toLatin1());
        // Gzip streams begin with the bytes 1F 8B, so this shows the stored form is compressed.
        EXPECT_TRUE(stored.startsWith("\x1f\x8b"));
        loaded.append(TemplateStorage::load(stored));
    }
    // Exactly two templates are seeded, ticket first and invoice second.
    ASSERT_EQ(loaded.size(), 2);
    EXPECT_EQ(loaded.at(0), SeedTemplates::weighingTicket());
    EXPECT_EQ(loaded.at(1), SeedTemplates::invoice());
}

TEST(SeedTemplates, DatabaseScriptHoldsTheDeliveredTemplates)
{
    QFile script(QStringLiteral(VELMOR_SOURCE_DIR "/src/db/sql/templates.sql"));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(script.readAll());
    // The generated statements must appear verbatim, so changing a seeded template also means
    // writing the script again.
    EXPECT_TRUE(text.contains(SeedTemplates::insertStatements()))
        << "src/db/sql/templates.sql is stale: write it again with velmor-report --print-seed-templates";
}

TEST(SeedTemplates, TicketPrintsTheRecord)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("ticket.pdf"));
    MemoryDataSource data = ticketRow();
    PdfExporter::write(ReportEngine().prepare(SeedTemplates::weighingTicket(), data), pdf);
    ASSERT_EQ(test::pdfPageCount(pdf), 1);
    // simplified() folds line breaks and runs of spaces into single spaces, so items laid out side
    // by side or on separate lines compare as one-spaced text.
    const QString text = test::pdfPageText(pdf, 1).simplified();
    // Weights print with a dot as thousands separator and no decimals, so 12400.0 reads "12.400
    // kg"; times print as hh:mm:ss and dates as day.month.year.
    for (const char *expected :
         {"WEIGHING TICKET", "No: 4711", "Station: Gate 1", "CA 1234 AB CA 77 R", "Ivan Petrov", "Kum Ltd",
          "Sea Road 5 Varna", "S01 Sand", "First weighing: 12.400 kg 12.12.2026 07:05:09", "Second weighing: 38.250 kg",
          "Gross: 38.250 kg 12.12.2026 09:40:00", "Tare: 12.400 kg 12.12.2026 07:05:09", "NET: 25.850 kg",
          "Operator: Maria Dimitrova"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
}

TEST(SeedTemplates, InvoiceTotalsItsLinesPerInvoice)
{
    const QStringList fields{"INV01_KEY",         "INV01_NO",         "INV01_CR_DATE", "CAR01_NAME", "CAR02_ADRES",
                             "CAR02_CITY",        "CAR01_VD",         "CAR01_VD_NO",   "MAL01_KOD",  "MAL01_NAME",
                             "INV02_BRUT_WEIGHT", "INV02_NET_WEIGHT", "INV02_PRICE",   "SYS01_ADI",  "SYS01_SOYADI"};
    QList<QVariantList> rows;
    // Invoice 7 gets three lines whose net weight rises by 1000: 20000, 21000 and 22000 at price
    // 0.05, giving amounts 1000, 1050 and 1100 and totals of 63000 and 3150.
    for (int line = 0; line < 3; ++line)
        rows.append({7, "F-0007", QDate(2026, 12, 1), "Kum Ltd", "Sea Road 5", "Varna", "Varna", "BG123", "S01", "Sand",
                     30000.0 + line, 20000.0 + 1000 * line, 0.05, "Maria", "D"});
    // Invoice 8 has a single line with no price.
    rows.append({8, "F-0008", QDate(2026, 12, 2), "Beton AD", "Hill 1", "Sofia", "Sofia", "BG9", "G02", "Gravel", 10.0,
                 8.0, QVariant(), "Maria", "D"});
    MemoryDataSource data(fields, rows);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("invoice.pdf"));
    PdfExporter::write(ReportEngine().prepare(SeedTemplates::invoice(), data), pdf);
    // Each invoice prints on a page of its own, and the footer counts two pages in all.
    ASSERT_EQ(test::pdfPageCount(pdf), 2);
    const QString first = test::pdfPageText(pdf, 1).simplified();
    const QString second = test::pdfPageText(pdf, 2).simplified();
    // Amounts use a comma for decimals and a dot for thousands, so 20000 × 0.05 reads 1.000,00,
    // while weights keep no decimals.
    for (const char *expected : {"INVOICE", "No: F-0007", "Date: 01.12.2026", "Kum Ltd", "Varna No: BG123",
                                 "S01 Sand 30.000 20.000 0,05 1.000,00", "S01 Sand 30.002 22.000 0,05 1.100,00",
                                 "Total 63.000 3.150,00", "Page 1 of 2"})
        EXPECT_TRUE(first.contains(QString::fromUtf8(expected))) << expected << "\n" << first.toStdString();
    // The missing price gives a total of 0,00, and small whole weights print with no separator.
    for (const char *expected : {"No: F-0008", "G02 Gravel 10 8", "Total 8 0,00", "Page 2 of 2"})
        EXPECT_TRUE(second.contains(QString::fromUtf8(expected))) << expected << "\n" << second.toStdString();
}
