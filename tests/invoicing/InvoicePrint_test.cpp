/*
 * Checks the invoice window's print button: the chosen report template prints only the current
 * invoice, and an unsaved invoice is not printed. SetUp seeds invoice 7 with two lines and invoice
 * 8 with one, then opens the window. It replaces the print route's preview with a step that writes
 * the report to a PDF in a temporary directory. pdfText turns that file back into text with the
 * pdftotext tool so the tests can search it.
 */
#include "InvoiceFixture.h"

#include "db/Statement.h"
#include "report/PdfExporter.h"
#include "report/PreviewWindow.h"

#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

namespace invoicing::test {

namespace {

QString pdfText(const QString &path)
{
    QProcess tool;
    // -layout keeps each table row on one line, and "-" sends the text to standard output.
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    EXPECT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 0);
    // simplified collapses runs of spaces and line breaks into single spaces, so expected rows are
    // written with one space between columns.
    return QString::fromUtf8(tool.readAllStandardOutput()).simplified();
}

class InvoicePrintTest : public InvoiceFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(open());
        db::Transaction &tr = context.IBTransaction;
        for (const char *sql : {
                 "INSERT INTO INV01_INVOICE (INV01_KEY, INV01_NO, CAR01_KEY, CAR02_KEY, INV01_CR_DATE) "
                 "VALUES (7, 'F-7', 1, 2, CURRENT_DATE)",
                 "INSERT INTO INV01_INVOICE (INV01_KEY, INV01_NO, CAR01_KEY) VALUES (8, 'F-8', 2)",
                 "INSERT INTO INV02_IO_RECORDS (INV02_KEY, INV01_KEY, MAL01_KEY, INV02_BRUT_WEIGHT, "
                 "INV02_NET_WEIGHT, INV02_PRICE) VALUES (1, 7, 1, 1200, 1000, 11.5)",
                 "INSERT INTO INV02_IO_RECORDS (INV02_KEY, INV01_KEY, MAL01_KEY, INV02_BRUT_WEIGHT, "
                 "INV02_NET_WEIGHT, INV02_PRICE) VALUES (2, 7, 2, 700, 500, 20)",
                 "INSERT INTO INV02_IO_RECORDS (INV02_KEY, INV01_KEY, MAL01_KEY, INV02_NET_WEIGHT, INV02_PRICE) "
                 "VALUES (3, 8, 2, 300, 21)",
             })
            db::Statement::executeImmediate(tr, QString::fromLatin1(sql));
        tr.commitRetaining();
        showInvoices();
        // The preview is closed at once, as the operator would after reading it, and what it
        // showed goes to a file.
        window->printRoute = [this](report::TDirektPrintForm::Environment &environment) {
            environment.showPreview = [this](report::PreviewWindow &preview) {
                report::PdfExporter::write(preview.report(), m_pdf);
            };
        };
    }

    QTemporaryDir m_dir;
    // m_pdf is declared after m_dir, so the directory already exists when the path is built.
    QString m_pdf = m_dir.filePath(QStringLiteral("invoice.pdf"));
};

TEST_F(InvoicePrintTest, TheChosenTemplatePrintsTheCurrentInvoiceWithItsCompanyLinesAndTotals)
{
    ASSERT_NO_FATAL_FAILURE(moveToInvoice(7));
    QStringList offeredTemplates;
    operatorAnswers.expect({[&offeredTemplates](QWidget *lookup) {
        EXPECT_EQ(lookup->windowTitle(), QStringLiteral(" Report Choice"));
        // The look-up's offered names are captured before choosing, so the test can check that
        // only the one template is listed.
        offeredTemplates = offered(lookup, "SQL01_REPORT_NAME");
        choose(lookup, "SQL01_REPORT_NAME", QStringLiteral("Invoice"));
    }});
    QTest::mouseClick(window->cxPrintButton, Qt::LeftButton);
    ASSERT_TRUE(operatorAnswers.done());
    EXPECT_EQ(offeredTemplates, QStringList{"Invoice"});
    const QString text = pdfText(m_pdf);
    // The totals follow from the seeded lines: 1000 × 11.5 gives 11.500,00 and 500 × 20 gives
    // 10.000,00, for a net of 1.500 and 21.500,00 in all. Amounts are printed with dot thousands
    // and comma decimals.
    for (const char *expected : {"No: F-7", "Agro Ltd", "Gate 2 Plovdiv", "SAND SAND 1.200 1.000 11,50 11.500,00",
                                 "GRAVEL GRAVEL 700 500 20,00 10.000,00", "Total 1.500 21.500,00"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n" << text.toStdString();
    // Only this invoice is printed.
    for (const char *absent : {"F-8", "Beton AD"})
        EXPECT_FALSE(text.contains(QLatin1String(absent))) << absent << "\n" << text.toStdString();
    // Printing leaves the current invoice and its lines as they were.
    EXPECT_EQ(invoices().value(QStringLiteral("INV01_KEY")).toInt(), 7);
    EXPECT_EQ(lineRows(), (QStringList{"SAND:11.5", "GRAVEL:20"}));
}

TEST_F(InvoicePrintTest, AnUnsavedInvoiceIsNotPrinted)
{
    ASSERT_NO_FATAL_FAILURE(startInvoice());
    {
        Messages messages;
        QTest::mouseClick(window->cxPrintButton, Qt::LeftButton);
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Save the invoice before printing it.")});
    }
    // No preview ran, so no file was written, and the unsaved invoice stays in insert.
    EXPECT_FALSE(QFile::exists(m_pdf));
    EXPECT_EQ(invoices().state(), db::DataSet::State::Insert);
}

} // namespace

} // namespace invoicing::test
