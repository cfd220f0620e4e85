/*
 * Tests the preview window over a prepared list report: its opening state, page navigation, zoom,
 * text search, the group outline, page setup, printing and export. It also checks the failure of
 * printing with no default printer. Each window gets a reprepare callback that prepares the same
 * template again with new page settings over freshly generated rows.
 */
#include "ExternalTool.h"
#include "ModalDriver.h"
#include "SampleTemplates.h"

#include "report/MemoryDataSource.h"
#include "report/PageSetupDialog.h"
#include "report/PageView.h"
#include "report/PreviewWindow.h"
#include "report/ReportEngine.h"
#include "report/ReportError.h"
#include "report/ReportPrinter.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollArea>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace report;

namespace {

MemoryDataSource listRows(int count)
{
    QList<QVariantList> rows;
    // Thirty rows per group, so 90 rows give groups G0 to G2; NET runs 10, 20, 30 and so on.
    for (int i = 0; i < count; ++i)
        rows.append({QStringLiteral("G%1").arg(i / 30), QStringLiteral("34 TR %1").arg(i), (i + 1) * 10});
    return MemoryDataSource({QStringLiteral("GRP"), QStringLiteral("PLATE"), QStringLiteral("NET")}, rows);
}

PreviewWindow::Reprepare reprepare(const ReportTemplate &base, int rows)
{
    // Template and row count are captured by value, so the callback stays usable for the window's
    // whole life.
    return [base, rows](const PageSettings &page) {
        ReportTemplate tmpl = base;
        tmpl.page = page;
        MemoryDataSource data = listRows(rows);
        return ReportEngine().prepare(tmpl, data);
    };
}

} // namespace

TEST(PreviewWindow, OpensAtHundredPercentNotMaximisedAndNavigates)
{
    const auto run = reprepare(test::listTemplate(), 90);
    // The first report also comes from the callback, so it and any later re-preparation share one
    // template.
    PreviewWindow preview(run(PageSettings{}), run);
    preview.show();
    EXPECT_FALSE(preview.isMaximized());
    EXPECT_DOUBLE_EQ(preview.zoom(), 1.0);
    ASSERT_EQ(preview.report().pages.size(), 3);
    // Page indices start at 0 and are clamped: 7 goes to the last page, 2, and -3 to the first.
    // The spin box counts from 1, so 3 shows index 2.
    const struct
    {
        std::function<void()> action;
        int expectedPage;
    } steps[] = {
        {[&] { preview.goToPage(1); }, 1},
        {[&] { preview.goToPage(7); }, 2},
        {[&] { preview.goToPage(-3); }, 0},
        {[&] { preview.findChild<QSpinBox *>()->setValue(3); }, 2},
    };
    for (const auto &step : steps) {
        step.action();
        EXPECT_EQ(preview.pageIndex(), step.expectedPage);
    }
    auto *view = preview.findChild<PageView *>();
    const int width = view->width();
    preview.setZoom(2.0);
    // Doubling the zoom doubles the page view's width, within a few pixels for rounding.
    EXPECT_NEAR(view->width(), 2 * width, 6);
}

TEST(PreviewWindow, FindMovesFromHitToHit)
{
    const auto run = reprepare(test::listTemplate(), 90);
    PreviewWindow preview(run(PageSettings{}), run);
    // Search ignores case; row 85's plate is on the third page.
    EXPECT_TRUE(preview.find(QStringLiteral("34 tr 85")));
    EXPECT_EQ(preview.pageIndex(), 2);
    // The page header stands above the hit, so the search wraps to the first page.
    for (const int page : {0, 1, 2, 0}) {
        EXPECT_TRUE(preview.find(QStringLiteral("Plate / Net")));
        EXPECT_EQ(preview.pageIndex(), page);
    }
    EXPECT_FALSE(preview.find(QStringLiteral("no such text")));
}

TEST(PreviewWindow, OutlineListsGroupsAndLeadsToTheirPage)
{
    const auto run = reprepare(test::listTemplate(), 90);
    PreviewWindow preview(run(PageSettings{}), run);
    QTreeWidget *outline = preview.outline();
    ASSERT_EQ(outline->topLevelItemCount(), 3);
    EXPECT_EQ(outline->topLevelItem(2)->text(0), QStringLiteral("Group G2"));
    // Emitting itemActivated acts as the user activating the item; the window must jump to the
    // page stored for that group in the report's outline.
    emit outline->itemActivated(outline->topLevelItem(2), 0);
    EXPECT_EQ(preview.pageIndex(), preview.report().outline.at(2).page);
    EXPECT_GT(preview.pageIndex(), 0);
}

TEST(PreviewWindow, PageSetupPreparesAgain)
{
    const auto run = reprepare(test::listTemplate(), 90);
    PreviewWindow preview(run(PageSettings{}), run);
    // The dialog starts from the template's page settings, which here equal the defaults.
    PageSetupDialog dialog(preview.report().tmpl->page);
    PageSettings landscape = dialog.settings();
    EXPECT_EQ(landscape, PageSettings{});
    landscape.orientation = PageSettings::Orientation::Landscape;
    dialog.setSettings(landscape);
    preview.applyPageSettings(dialog.settings());
    // Landscape A4 is 297 mm wide, and with less height per page the same 90 rows need more than
    // three pages.
    EXPECT_DOUBLE_EQ(preview.report().pages.at(0).sizeMm.width(), 297);
    EXPECT_GT(preview.report().pages.size(), 3);
}

TEST(PreviewWindow, PrintsToAPrinterAndExports)
{
    QTemporaryDir dir;
    const auto run = reprepare(test::listTemplate(), 90);
    PreviewWindow preview(run(PageSettings{}), run);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
    printer.setOutputFileName(printed);
    printer.setPrintRange(QPrinter::PageRange);
    // Report pages 2 to 3 become pages 1 and 2 of the file, so the file's first page carries the
    // second page's footer text.
    printer.setFromTo(2, 3);
    preview.printTo(printer);
    EXPECT_EQ(test::pdfPageCount(printed), 2);
    EXPECT_TRUE(test::pdfPageText(printed, 1).contains(QStringLiteral("Page 2 of 3")));
    const QString csv = dir.filePath(QStringLiteral("r.csv"));
    // exportTo returns the files it wrote; CSV writes just one.
    EXPECT_EQ(preview.exportTo(QStringLiteral("csv"), csv), QStringList{csv});
    EXPECT_TRUE(QFile::exists(csv));
}

TEST(ReportPrinter, WithoutDefaultPrinterTheFailureIsReported)
{
    // The check only means something on a machine with no default printer.
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a default printer is set up here";
    MemoryDataSource data = listRows(3);
    EXPECT_THROW(
        ReportPrinter::printOnDefaultPrinter(ReportEngine().prepare(test::listTemplate(), data), QStringLiteral("x")),
        ReportError);
}

TEST(PreviewWindow, ExportMenuOffersEveryFormatAndWritesTheChosenOne)
{
    const auto run = reprepare(test::listTemplate(), 10);
    PreviewWindow preview(run(PageSettings{}), run);
    QToolButton *button = nullptr;
    // The export button is found by its label; if several match, the last one wins.
    for (QToolButton *candidate : preview.findChildren<QToolButton *>()) {
        if (candidate->text() == QStringLiteral("Export"))
            button = candidate;
    }
    ASSERT_NE(button, nullptr);
    QStringList offered;
    for (const QAction *action : button->menu()->actions())
        offered << action->text();
    EXPECT_EQ(
        offered,
        (QStringList{"PDF", "HTML", "RTF", "PNG", "JPEG", "GIF", "CSV", "XLS", "XLSX", "ODS", "ODT", "DBF", "TXT"}));
    // A user picking XLS from the menu and naming the file in the save dialog.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.xls"));
    // The handler is given the modal window that opens. It expects a file dialog, types the path
    // into the name field and presses Return to accept.
    whenModalShows([&path](QWidget *window) {
        auto *dialog = qobject_cast<QFileDialog *>(window);
        ASSERT_NE(dialog, nullptr);
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
    });
    for (QAction *action : button->menu()->actions()) {
        if (action->text() == QStringLiteral("XLS"))
            action->trigger();
    }
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // An XLS file must begin with these eight bytes.
    EXPECT_TRUE(written.read(8) == QByteArray::fromHex("D0CF11E0A1B11AE1"));
}
