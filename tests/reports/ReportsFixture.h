#pragma once

#include "GridDriver.h"
#include "ModalDriver.h"
#include "QStringPrinter.h"
#include "TestDatabase.h"

#include "context/AppContext.h"
#include "report/ReportTemplate.h"
#include "reports/TReportorForm.h"

#include <gtest/gtest.h>

#include <QModelIndex>

#include <memory>

namespace widgets {
class DataGrid;
}

namespace reports::test {

// A fresh database with three weighings (net 18000, 15000 and 1000 kg), and report groups
// beside the delivered ones: 50 "Daily Tonnage" lists the weighings of the condition and
// holds template 60 (stored) and 61 (never designed); 51 "Big Loads" keeps only nets over
// 10000 through its statement's own marker and holds template 62 and the condition template
// "Open", which lets every user build a new condition; 53 "Spare" holds no template. The
// plain user ZED is granted template 62; ANN is granted nothing.
class ReportsFixture : public ::testing::Test, public support::GridDriver
{
protected:
    void SetUp() override;

    void logIn(const QString &login);
    std::unique_ptr<TReportorForm> showWindow();

    // Clicks the row of the key in a grid, as the operator does.
    static void clickRow(widgets::DataGrid *grid, const char *keyField, int key, const char *field);
    // Clicks a button of the name cell of the template under the cursor.
    static void clickTemplateButton(TReportorForm &window, TReportorForm::TemplateButton button);
    // The keys the grid lists, in its order.
    static QList<int> keysOf(widgets::DataGrid *grid, const char *keyField);

    // The text of a message window, which the step then closes with its first button.
    static ModalDriver::Step readMessage(QString &text);
    static ModalDriver::Step answerYesNo(bool yes, QString *question = nullptr);
    // Builds "field operator value" in the query window's step builder and confirms it; the
    // window is given up when a step fails, so that nothing waits for it.
    static ModalDriver::Step buildCondition(const QString &field, const QString &op, const QString &value);

    // Title "Tonnage for <login>", then one line per row: key and net weight.
    static report::ReportTemplate tonnageTemplate();
    static QString pdfText(const QString &pdf);

    QVariant read(const QString &sql);

    std::unique_ptr<support::TestDatabase> database;
    context::AppContext context;
    ModalDriver operatorAnswers;
};

} // namespace reports::test
