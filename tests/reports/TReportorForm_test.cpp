/*
 * Drives the report window as an operator would: opening it from the menu, the catalogue and
 * buttons each login sees, and running a group with a condition built in the query window. It also
 * covers previewing and exporting to PDF, the warnings that leave the result untouched, the text
 * shown on double click, designing and saving templates to the database or to a file, and
 * inserting a group and a template. Each modal window is answered by ModalDriver steps queued
 * before the click that opens it, and done() confirms every step ran.
 */
#include "ReportsFixture.h"

#include "db/Statement.h"

#include "report/PreviewWindow.h"
#include "report/ReportDesigner.h"
#include "report/ReportWindowFunctions.h"
#include "report/TemplateStorage.h"
#include "reports/MenuWindows.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridBandedTableView.h"
#include "widgets/grid/GridColumn.h"
#include "widgets/grid/GridNavigator.h"
#include "widgets/grid/GridTableView.h"
#include "widgets/kit/WindowHost.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace reports::test {

namespace {

using Button = TReportorForm::TemplateButton;

// Reads only the plain table view's columns, which is the view the result grid uses.
QStringList captionsOf(widgets::DataGrid *grid)
{
    QStringList captions;
    for (const widgets::GridColumn *column : grid->tableView()->columns())
        captions << column->caption();
    return captions;
}

// Presses a tool button of the designer's tool bar with the mouse.
void clickDesignerAction(QWidget *designer, const QString &text)
{
    // Every tool bar of the designer is searched; the first action with the text is clicked
    // through its widget, and none adds a failure.
    for (QToolBar *bar : designer->findChildren<QToolBar *>())
        for (QAction *action : bar->actions())
            if (action->text() == text) {
                QTest::mouseClick(bar->widgetForAction(action), Qt::LeftButton);
                return;
            }
    ADD_FAILURE() << "no designer action " << text.toStdString();
}

// Closes a dialog once nothing it opened is above it any more: closing it under an open file
// dialog would hide that dialog without ending its loop.
void rejectWhenOnTop(QPointer<QDialog> dialog)
{
    // Polls every 20 ms and stops once the dialog is deleted or hidden; otherwise it rejects only
    // when the dialog is the active modal widget.
    QTimer::singleShot(20, [dialog] {
        if (!dialog || !dialog->isVisible())
            return;
        if (QApplication::activeModalWidget() == dialog)
            dialog->reject();
        else
            rejectWhenOnTop(dialog);
    });
}

} // namespace

class ReportWindow : public ReportsFixture
{};

TEST_F(ReportWindow, MenuKeySixOpensTheWindowInsideTheMainWindowAndEscClosesIt)
{
    logIn(QStringLiteral("MASTER"));
    QMdiArea area;
    area.resize(1100, 750);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    // The factory runs for menu key 6, and the created child is expected in the area as its only
    // subwindow.
    auto *window = qobject_cast<TReportorForm *>(widgets::kit::WindowHost::openChild(
        &area, QStringLiteral("6"), [this] { return makeMenuWindow(QStringLiteral("6"), context); }));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Report 1.1"));
    ASSERT_EQ(area.subWindowList().size(), 1);
    QWidget *grid = window->ReportcxGrid->bandedTableView();
    grid->setFocus();
    // Esc on the focused group view must close the window's subwindow; waitFor polls for it.
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_TRUE(waitFor([&] { return area.subWindowList().isEmpty(); }));
}

TEST_F(ReportWindow, ModeAndCatalogueFollowTheUsersRights)
{
    // MASTER sees the delivered groups 39 and 31 beside the fixture's, in the order listed. ZED
    // sees only group 51, which holds his granted template 62, and ANN sees none. Only the admin
    // gets the Design button, the navigators, the key and script columns, the grouping box and the
    // template header.
    const struct
    {
        const char *login;
        bool admin;
        QList<int> groups;
        QList<int> templatesOfFirst;
        QList<Button> buttons;
    } cases[] = {
        {"MASTER",
         true,
         {39, 51, 50, 53, 31},
         {2},
         {Button::Preview, Button::Design, Button::RunQuery, Button::Filter}},
        {"ZED", false, {51}, {62}, {Button::Preview, Button::RunQuery, Button::Filter}},
        {"ANN", false, {}, {}, {Button::Preview, Button::RunQuery, Button::Filter}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.login);
        logIn(QString::fromLatin1(c.login));
        // Each case opens a new window after its login, and the window is destroyed at the end of
        // the iteration.
        auto window = showWindow();
        EXPECT_EQ(window->adminMode(), c.admin);
        EXPECT_EQ(keysOf(window->SQLcxGrid, "SQL04_KEY"), c.groups);
        EXPECT_EQ(keysOf(window->ReportcxGrid, "SQL01_KEY"), c.templatesOfFirst);
        EXPECT_EQ(window->templateButtons(), c.buttons);
        EXPECT_EQ(window->SQLcxGrid->navigator()->isVisible(), c.admin);
        EXPECT_EQ(window->ReportcxGrid->navigator()->isVisible(), c.admin);
        widgets::GridBandedTableView *groups = window->SQLcxGrid->bandedTableView();
        widgets::GridBandedTableView *templates = window->ReportcxGrid->bandedTableView();
        EXPECT_EQ(groups->column(QStringLiteral("SQL04_KEY"))->isVisible(), c.admin);
        EXPECT_EQ(groups->column(QStringLiteral("SQL04_SQL_SCRIPT"))->isVisible(), c.admin);
        EXPECT_EQ(groups->groupByBoxVisible(), c.admin);
        EXPECT_EQ(templates->column(QStringLiteral("SQL01_KEY"))->isVisible(), c.admin);
        EXPECT_EQ(templates->column(QStringLiteral("SQL01_MASTERICIN"))->isVisible(), c.admin);
        EXPECT_EQ(templates->column(QStringLiteral("SQL01_REPORT_NAME"))->isReadOnly(), !c.admin);
        EXPECT_EQ(templates->header()->isVisible(), c.admin);
        // Before any run the text box shows a single question mark.
        EXPECT_EQ(window->cxMemo1->toPlainText(), QStringLiteral("?"));
    }
}

TEST_F(ReportWindow, RunningAGroupFillsTheCaptionedResultAndTheConditionText)
{
    logIn(QStringLiteral("MASTER"));
    // Nets are 18000, 15000 and 1000. Group 50 with net above 5000 keeps weighings 1 and 2. Group
    // 51's own marker keeps nets above 10000, and net above 16000 leaves only weighing 1.
    const struct
    {
        int group;
        int report;
        const char *net;
        QList<int> rows;
    } cases[] = {
        // The condition goes where the statement marks it.
        {50, 60, "5000", {1, 2}},
        // The statement's own marker keeps the big loads, and the condition narrows them.
        {51, 62, "16000", {1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.group);
        auto window = showWindow();
        clickRow(window->SQLcxGrid, "SQL04_KEY", c.group, "SQL04_SQL_NAME");
        clickRow(window->ReportcxGrid, "SQL01_KEY", c.report, "SQL01_REPORT_NAME");
        operatorAnswers.expect(
            {buildCondition(QStringLiteral("Net"), QStringLiteral(">"), QString::fromLatin1(c.net))});
        clickTemplateButton(*window, Button::RunQuery);
        ASSERT_TRUE(operatorAnswers.done());
        ASSERT_TRUE(window->VeriKaynagi.isActive());
        EXPECT_EQ(keysOf(window->OutcxGrid, "MAL02_KEY"), c.rows);
        EXPECT_EQ(window->TableNamesStr, QStringLiteral("'MAL02_IO_RECORDS'"));
        EXPECT_TRUE(window->OutcxGrid->isVisible());
        EXPECT_TRUE(captionsOf(window->OutcxGrid).contains(QStringLiteral("Ticket No")));
        EXPECT_TRUE(captionsOf(window->OutcxGrid).contains(QStringLiteral("Net")));
        const QString readable = QStringLiteral("Net > %1 ").arg(QLatin1String(c.net));
        const QStringList lines = window->cxMemo1->toPlainText().split(QLatin1Char('\n'));
        // The condition line carries a leading space and readable a trailing one, between two rule
        // lines of 80 dashes.
        EXPECT_EQ(lines,
                  (QStringList{QStringLiteral("/* SQL: ") + QString(80, QLatin1Char('-')) + QStringLiteral("*/"),
                               QLatin1Char(' ') + readable, QStringLiteral(" "),
                               QStringLiteral("/*      : ") + QString(80, QLatin1Char('-')) + QStringLiteral("*/")}));
        // The static last conditions follow the run, in readable form and in field names.
        EXPECT_EQ(report::ReportWindowFunctions::lastTrkWhere(), readable);
        EXPECT_TRUE(report::ReportWindowFunctions::lastEngWhere().contains(QStringLiteral("MAL02_NET_WEIGHT")))
            << report::ReportWindowFunctions::lastEngWhere().toStdString();

        // Another group leaves no result of this one behind.
        clickRow(window->SQLcxGrid, "SQL04_KEY", 53, "SQL04_SQL_NAME");
        EXPECT_FALSE(window->VeriKaynagi.isActive());
        EXPECT_TRUE(window->OutcxGrid->tableView()->columns().isEmpty());
    }
}

TEST_F(ReportWindow, FirstPreviewRunsTheGroupAndTheNextOneShowsTheRowsExported)
{
    // ZED's only group is 51, so template 62 is already listed without picking a group.
    logIn(QStringLiteral("ZED"));
    auto window = showWindow();
    clickRow(window->ReportcxGrid, "SQL01_KEY", 62, "SQL01_REPORT_NAME");

    // The first press asks for the condition and runs the group.
    operatorAnswers.expect({buildCondition(QStringLiteral("Net"), QStringLiteral(">"), QStringLiteral("0"))});
    clickTemplateButton(*window, Button::Preview);
    ASSERT_TRUE(operatorAnswers.done());
    ASSERT_TRUE(window->VeriKaynagi.isActive());

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("loads.pdf"));
    QString shownName;
    // The second press asks for no condition and shows the preview directly. Its title is the
    // template name, and it exports before being rejected.
    operatorAnswers.expect({[&](QWidget *shown) {
        auto *preview = qobject_cast<report::PreviewWindow *>(shown);
        ASSERT_NE(preview, nullptr);
        shownName = preview->windowTitle();
        preview->exportTo(QStringLiteral("pdf"), pdf);
        preview->reject();
    }});
    clickTemplateButton(*window, Button::Preview);
    EXPECT_TRUE(operatorAnswers.done());
    EXPECT_EQ(shownName, QStringLiteral("Big Loads List"));
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Tonnage for ZED"))) << text.toStdString();
    // Weighing 3 (net 1000) falls to group 51's marker, while the condition net above 0 drops
    // nothing further.
    EXPECT_TRUE(text.contains(QStringLiteral("Weighing 1 net 18000"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Weighing 2 net 15000"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Weighing 3"))) << text.toStdString();
    EXPECT_TRUE(window->OutcxGrid->isVisible());
}

TEST_F(ReportWindow, WarningsLeaveTheResultAsItWas)
{
    logIn(QStringLiteral("MASTER"));
    auto window = showWindow();
    clickRow(window->SQLcxGrid, "SQL04_KEY", 53, "SQL04_SQL_NAME");
    // Group 53 has no templates, so ReportQuery is empty and no cell shows a button.
    ASSERT_TRUE(window->ReportQuery.isEmpty());
    QString warning;
    operatorAnswers.expect({readMessage(warning)});
    // A group without templates offers no button; the window is asked directly.
    window->pressTemplateButton(Button::RunQuery);
    EXPECT_EQ(warning, TReportorForm::kNoReport);
    EXPECT_FALSE(window->VeriKaynagi.isActive());
}

TEST_F(ReportWindow, TheFilterButtonAsksTheFiltersWindowOfTheGroup)
{
    logIn(QStringLiteral("MASTER"));
    auto window = showWindow();
    clickRow(window->SQLcxGrid, "SQL04_KEY", 50, "SQL04_SQL_NAME");
    clickRow(window->ReportcxGrid, "SQL01_KEY", 60, "SQL01_REPORT_NAME");
    // Confirmed without any condition: the group is not run.
    QString warning;
    // The first step confirms the filters window with nothing chosen; the second reads the warning
    // that follows.
    operatorAnswers.expect({[](QWidget *filters) {
                                auto *ok = filters->findChild<QPushButton *>(QStringLiteral("OkButton"));
                                ASSERT_NE(ok, nullptr) << filters->metaObject()->className();
                                QTest::mouseClick(ok, Qt::LeftButton);
                            },
                            readMessage(warning)});
    clickTemplateButton(*window, Button::Filter);
    EXPECT_TRUE(operatorAnswers.done());
    EXPECT_EQ(warning, TReportorForm::kEmptyFilter);
    EXPECT_FALSE(window->VeriKaynagi.isActive());
}

TEST_F(ReportWindow, DoubleClickOnTheTextShowsTablesConditionAndStatement)
{
    logIn(QStringLiteral("MASTER"));
    auto window = showWindow();
    clickRow(window->SQLcxGrid, "SQL04_KEY", 51, "SQL04_SQL_NAME");
    operatorAnswers.expect({buildCondition(QStringLiteral("Net"), QStringLiteral(">"), QStringLiteral("0"))});
    clickTemplateButton(*window, Button::RunQuery);
    ASSERT_TRUE(operatorAnswers.done());
    // A double click replaces the condition text with the tables, the field-name condition and the
    // full statement.
    QTest::mouseDClick(window->cxMemo1->viewport(), Qt::LeftButton);
    const QStringList lines = window->cxMemo1->toPlainText().split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 8);
    EXPECT_EQ(lines.mid(0, 7),
              (QStringList{QStringLiteral("/* TABLE: ") + QString(80, QLatin1Char('-')) + QStringLiteral("*/"),
                           QStringLiteral("'MAL02_IO_RECORDS'"), QString(),
                           QStringLiteral("/* WHERE:") + QString(80, QLatin1Char('-')) + QStringLiteral("*/"),
                           report::ReportWindowFunctions::lastEngWhere(), QString(),
                           QStringLiteral("/* SQL:") + QString(80, QLatin1Char('-')) + QStringLiteral("*/")}));
    // Everything from the eighth line on is the statement, which keeps group 51's own marker
    // condition.
    EXPECT_EQ(lines.mid(7).join(QLatin1Char('\n')), window->VeriKaynagi.selectSql());
    EXPECT_TRUE(window->VeriKaynagi.selectSql().contains(QStringLiteral("MAL02_NET_WEIGHT > 10000")));
}

TEST_F(ReportWindow, DesigningANewTemplateStartsFromTheLastShownAndSavesIntoItsRow)
{
    logIn(QStringLiteral("MASTER"));
    auto window = showWindow();
    clickRow(window->SQLcxGrid, "SQL04_KEY", 50, "SQL04_SQL_NAME");
    clickRow(window->ReportcxGrid, "SQL01_KEY", 60, "SQL01_REPORT_NAME");
    operatorAnswers.expect({buildCondition(QStringLiteral("Net"), QStringLiteral(">"), QStringLiteral("0"))});
    clickTemplateButton(*window, Button::RunQuery);
    ASSERT_TRUE(operatorAnswers.done());
    // Previewing template 60 makes it the last shown, which a new design starts from.
    operatorAnswers.expect({[](QWidget *preview) { qobject_cast<QDialog *>(preview)->reject(); }});
    clickTemplateButton(*window, Button::Preview);
    ASSERT_TRUE(operatorAnswers.done());

    // Template 61 has never been designed, so Design seeds it from the last shown template.
    clickRow(window->ReportcxGrid, "SQL01_KEY", 61, "SQL01_REPORT_NAME");
    QList<report::Band> designed;
    // The designer saves, the file dialog is cancelled, and the designer is closed; on failure,
    // titles() lists the windows seen.
    operatorAnswers.expect({[&](QWidget *shown) {
                                auto *designer = qobject_cast<report::ReportDesigner *>(shown);
                                ASSERT_NE(designer, nullptr);
                                designed = designer->currentTemplate().bands;
                                clickDesignerAction(designer, QStringLiteral("Save"));
                            },
                            // Cancelling the file dialog stores the template in the database.
                            [](QWidget *files) {
                                ASSERT_NE(qobject_cast<QFileDialog *>(files), nullptr);
                                qobject_cast<QDialog *>(files)->reject();
                            },
                            [](QWidget *designer) { qobject_cast<QDialog *>(designer)->reject(); }});
    clickTemplateButton(*window, Button::Design);
    ASSERT_TRUE(operatorAnswers.done()) << operatorAnswers.titles().join(QLatin1Char(',')).toStdString();
    // The designer's bands and the bytes stored in row 61 must both equal the tonnage template.
    EXPECT_EQ(designed, tonnageTemplate().bands);
    const QByteArray stored =
        read(QStringLiteral("SELECT SQL01_REPORT_BIN FROM SQL01_FRREPORTS WHERE SQL01_KEY=61")).toByteArray();
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_EQ(report::TemplateStorage::load(stored).bands, tonnageTemplate().bands);
}

TEST_F(ReportWindow, SaveAsWritesAnFr4FileAndLeavesTheStoredTemplate)
{
    logIn(QStringLiteral("MASTER"));
    QTemporaryDir dir;
    {
        // Kept uncompressed, so that any save into the row (always compressed) would show.
        db::Statement plain(context.IBTransaction,
                            QStringLiteral("UPDATE SQL01_FRREPORTS SET SQL01_REPORT_BIN=:B WHERE SQL01_KEY=60"));
        plain.setParameter(QStringLiteral("B"), report::TemplateStorage::save(tonnageTemplate(), false));
        plain.execute();
        // commitRetaining makes the uncompressed bytes durable while the transaction stays open
        // for read and the window.
        context.IBTransaction.commitRetaining();
    }
    const QByteArray before =
        read(QStringLiteral("SELECT SQL01_REPORT_BIN FROM SQL01_FRREPORTS WHERE SQL01_KEY=60")).toByteArray();
    const struct
    {
        QString chosen;
        QString written;
        bool fails;
    } cases[] = {
        {dir.filePath(QStringLiteral("monthly.txt")), dir.filePath(QStringLiteral("monthly.fr4")), false},
        // A file that cannot be written (a folder holds its name) is reported; the database
        // keeps what it had.
        {dir.filePath(QStringLiteral("daily.txt")), dir.filePath(QStringLiteral("daily.fr4")), true},
    };
    // A folder named daily.fr4 occupies the name the second case writes to, so its save fails.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("daily.fr4")));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        auto window = showWindow();
        clickRow(window->SQLcxGrid, "SQL04_KEY", 50, "SQL04_SQL_NAME");
        clickRow(window->ReportcxGrid, "SQL01_KEY", 60, "SQL01_REPORT_NAME");
        operatorAnswers.expect({buildCondition(QStringLiteral("Net"), QStringLiteral(">"), QStringLiteral("0"))});
        clickTemplateButton(*window, Button::RunQuery);
        ASSERT_TRUE(operatorAnswers.done());
        QString error;
        int designerShown = 0;
        bool fileChosen = false;
        {
            // Answered by kind: the error box may come before or after the designer is on top again.
            ModalWatch answers([&](QWidget *shown) {
                if (auto *files = qobject_cast<QFileDialog *>(shown)) {
                    // Typed and confirmed with Return, as a user chooses the name.
                    auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                    ASSERT_NE(name, nullptr);
                    name->setText(c.chosen);
                    fileChosen = true;
                    QTest::keyClick(name, Qt::Key_Return);
                } else if (auto *box = qobject_cast<QMessageBox *>(shown)) {
                    error = box->text();
                    box->reject();
                } else if (++designerShown == 1) {
                    clickDesignerAction(shown, QStringLiteral("Save"));
                } else {
                    rejectWhenOnTop(qobject_cast<QDialog *>(shown));
                }
            });
            clickTemplateButton(*window, Button::Design);
        }
        EXPECT_TRUE(fileChosen);
        // The chosen .txt name is never created; the template lands under the same name with .fr4.
        EXPECT_FALSE(QFile::exists(c.chosen));
        EXPECT_EQ(QFileInfo(c.written).isFile(), !c.fails);
        if (!c.fails) {
            EXPECT_EQ(report::TemplateStorage::loadFromFile(c.written).bands, tonnageTemplate().bands);
        }
        EXPECT_EQ(c.fails, !error.isEmpty());
        // Row 60 keeps the uncompressed bytes, so no save reached the database in either case.
        EXPECT_EQ(read(QStringLiteral("SELECT SQL01_REPORT_BIN FROM SQL01_FRREPORTS WHERE SQL01_KEY=60")).toByteArray(),
                  before);
    }
}

TEST_F(ReportWindow, NewGroupAndTemplateAreCommittedWithTheirDefaults)
{
    logIn(QStringLiteral("MASTER"));
    auto window = showWindow();
    // Insert and Post are pressed on each grid's navigator, first for the group and then for its
    // template.
    QTest::mouseClick(window->SQLcxGrid->navigator()->button(widgets::GridNavigator::Button::Insert), Qt::LeftButton);
    window->SQL_HeaderQuery.setValue(QStringLiteral("SQL04_SQL_NAME"), QStringLiteral("Monthly"));
    QTest::mouseClick(window->SQLcxGrid->navigator()->button(widgets::GridNavigator::Button::Post), Qt::LeftButton);
    QTest::mouseClick(window->ReportcxGrid->navigator()->button(widgets::GridNavigator::Button::Insert),
                      Qt::LeftButton);
    window->ReportQuery.setValue(QStringLiteral("SQL01_REPORT_NAME"), QStringLiteral("Per customer"));
    QTest::mouseClick(window->ReportcxGrid->navigator()->button(widgets::GridNavigator::Button::Post), Qt::LeftButton);

    // Another connection sees both at once.
    db::Database other(database->name(), database->params());
    other.open();
    db::Transaction transaction(other);
    db::Statement query(transaction,
                        QStringLiteral("SELECT H.SQL04_KEY, H.SQL04_MASTERICIN, R.SQL01_REPORT_NAME "
                                       "FROM SQL04_WIZARDHEADER H JOIN SQL01_FRREPORTS R ON "
                                       "R.SQL04_KEY = H.SQL04_KEY WHERE H.SQL04_SQL_NAME = 'Monthly'"));
    query.execute();
    ASSERT_TRUE(query.fetch());
    // The key comes from the generator set to 100 in SetUp, and H is the default the window gives
    // SQL04_MASTERICIN.
    EXPECT_EQ(query.value(0).toInt(), 101);
    EXPECT_EQ(query.value(1).toString(), QStringLiteral("H"));
    EXPECT_EQ(query.value(2).toString(), QStringLiteral("Per customer"));
    query.close();
    transaction.commit();
}

} // namespace reports::test
