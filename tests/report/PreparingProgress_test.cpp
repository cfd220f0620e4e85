/*
 * Checks that pressing Cancel on the progress dialog aborts both report preparation and PDF export
 * with a ReportError. Each part schedules the press first and then starts work large enough that
 * the press lands before the work ends.
 */
#include "SampleTemplates.h"

#include "report/ExportFormat.h"
#include "report/MemoryDataSource.h"
#include "report/PreparingProgress.h"
#include "report/ReportEngine.h"
#include "report/ReportError.h"

#include <QApplication>
#include <QDir>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace report;

namespace {

// Presses Cancel on the progress dialog once the message loop runs during the work.
void cancelSoon(bool *pressed)
{
    QTimer::singleShot(0, [pressed] {
        // Every top-level progress dialog is cancelled; the flag proves the press happened rather
        // than the work simply ending.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<QProgressDialog *>(widget)) {
                dialog->cancel();
                *pressed = true;
            }
        }
    });
}

MemoryDataSource manyRows(int count)
{
    QList<QVariantList> data;
    // Rows fall into groups of 100 by GRP, and NET is the row number.
    for (int i = 0; i < count; ++i)
        data.append({QStringLiteral("G%1").arg(i / 100), QStringLiteral("34 TR %1").arg(i), i});
    return MemoryDataSource({QStringLiteral("GRP"), QStringLiteral("PLATE"), QStringLiteral("NET")}, data);
}

} // namespace

TEST(PreparingProgress, CancelStopsAPreparationAndAnExport)
{
    {
        SCOPED_TRACE("preparation");
        MemoryDataSource data = manyRows(200000);
        PreparingProgress progress(nullptr, QStringLiteral("Preparing the report..."));
        ReportEngine engine;
        // The checkpoint is set before prepare, so the engine can notice the cancel while it runs.
        engine.setCheckpoint(progress.checkpoint());
        bool pressed = false;
        cancelSoon(&pressed);
        try {
            engine.prepare(test::listTemplate(), data);
            ADD_FAILURE() << "prepared";
        } catch (const ReportError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("The report was cancelled."));
        }
        EXPECT_TRUE(pressed);
    }
    {
        SCOPED_TRACE("export");
        MemoryDataSource data = manyRows(3000);
        const PreparedReport report = ReportEngine().prepare(test::listTemplate(), data);
        ASSERT_GT(report.pages.size(), 20);
        QTemporaryDir dir;
        PreparingProgress progress(nullptr, QStringLiteral("Exporting..."));
        bool pressed = false;
        cancelSoon(&pressed);
        EXPECT_THROW(ExportFormat::write(report, QStringLiteral("pdf"), dir.filePath(QStringLiteral("list.pdf")),
                                         progress.pageDone()),
                     ReportError);
        EXPECT_TRUE(pressed);
        // A cancelled export leaves no partial file behind.
        EXPECT_TRUE(QDir(dir.path()).isEmpty());
    }
}
