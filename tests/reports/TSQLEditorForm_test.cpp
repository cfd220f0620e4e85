/*
 * Tests the SQL script editor form against a live database. The fixture opens the wizard header
 * row with key 51 as an editable data set, and each test hands that data set to the form through
 * SetTemplate before it looks at the form, because the marker panel and the script editor are
 * filled from it. Modal questions raised by the form are answered by scripted callbacks. Stored
 * results are read back with SQL, so only saved changes show. The last test reaches the same
 * editor from the main window's grid.
 */
#include "ReportsFixture.h"

#include "reports/TSQLEditorForm.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridBandedTableView.h"
#include "widgets/grid/GridDelegate.h"
#include "widgets/grid/GridModel.h"

#include "db/Statement.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace reports::test {

namespace {

// The script stored in row 51; the close test expects it unchanged whenever the operator does not
// save.
const QString kScriptOf51 =
    QStringLiteral("SELECT MAL02_KEY, MAL02_NET_WEIGHT FROM MAL02_IO_RECORDS WHERE [| MAL02_NET_WEIGHT > 10000 |] "
                   "ORDER BY MAL02_KEY");

} // namespace

class ScriptEditor : public ReportsFixture
{
protected:
    void SetUp() override
    {
        ReportsFixture::SetUp();
        // The data set shares the fixture's transaction, so rows the tests insert through that
        // transaction are visible to the form.
        groups = std::make_unique<db::DataSet>(context.IBTransaction);
        groups->setSelectSql(QStringLiteral("SELECT * FROM SQL04_WIZARDHEADER WHERE SQL04_KEY=51"));
        // The modify statement writes back only the script column, matched on the row's old key.
        groups->setModifySql(QStringLiteral("UPDATE SQL04_WIZARDHEADER SET SQL04_SQL_SCRIPT=:SQL04_SQL_SCRIPT "
                                            "WHERE SQL04_KEY=:OLD_SQL04_KEY"));
        groups->open();
    }

    std::unique_ptr<db::DataSet> groups;
};

TEST_F(ScriptEditor, MarkersAreNumberedAfterTheTemplatesConditions)
{
    db::Transaction &tr = context.IBTransaction;
    // Header 7 is tied to wizard row 51, and the seven detail rows below hang from it.
    db::Statement::executeImmediate(
        tr,
        QStringLiteral("INSERT INTO SQL02_OLDHEADER (SQL02_KEY, SQL04_KEY, SQL02_HEADER_NAME) VALUES (7, 51, 'Two')"));
    // Each row gives key, data type, data and shown text; in the expected lines below, the rows
    // before the L row become marker [1] and those after it become marker [2].
    const char *rows[][4] = {
        {"1", "X", "MAL02_IO_RECORDS.MAL02_NET_WEIGHT", "Net"},
        {"2", "O", ">", ">"},
        {"3", "N", "10000", "10000"},
        {"4", "L", "AND", "И"},
        {"5", "X", "MAL02_IO_RECORDS.MAL02_TEXT1", "Text 1"},
        {"6", "O", "=", "="},
        {"7", "A", "North", "North"},
    };
    db::Statement insert(tr,
                         QStringLiteral("INSERT INTO SQL06_OLDHEADER_DETAILS (SQL06_KEY, SQL02_KEY, "
                                        "SQL06_DATA_TIPI, SQL06_DATA, SQL06_TRK_DATA) VALUES (:K, 7, :T, :D, :S)"));
    for (const auto &row : rows) {
        insert.setParameter(QStringLiteral("K"), QString::fromLatin1(row[0]).toInt());
        insert.setParameter(QStringLiteral("T"), QString::fromLatin1(row[1]));
        insert.setParameter(QStringLiteral("D"), QString::fromUtf8(row[2]));
        insert.setParameter(QStringLiteral("S"), QString::fromUtf8(row[3]));
        insert.execute();
    }
    db::DataSet conditions(tr);
    conditions.setSelectSql(
        QStringLiteral("SELECT * FROM SQL06_OLDHEADER_DETAILS WHERE SQL02_KEY=7 ORDER BY SQL06_KEY"));
    conditions.open();

    // With no condition rows the panel holds only the template's three lines; with the seven rows
    // each of the two conditions adds an operator line and a value line, giving 3 + 4 = 7 lines.
    const struct
    {
        db::DataSet *rows;
        QStringList lines;
    } cases[] = {
        {nullptr, {" SELECT * FROM ? ", " WHERE  [||]", " ORDER BY  <||>"}},
        {&conditions,
         {" SELECT * FROM ? ", " WHERE  [||]", " ORDER BY  <||>", "[1]/*>*/ |", "[1]<1>/*10000*/ |", "[2]/*=*/ |",
          "[2]<2>/*North*/ |"}},
    };
    for (const auto &c : cases) {
        // A fresh form per case keeps lines from the previous case from carrying over.
        TSQLEditorForm editor;
        editor.SetTemplate(c.rows, *groups);
        EXPECT_EQ(editor.markerPanel()->toPlainText().split(QLatin1Char('\n')), c.lines);
    }
}

TEST_F(ScriptEditor, ClosingAsksToSaveOnlyAChangedScript)
{
    // Each case gives the keys typed at the end of the script, the answer to the save question,
    // whether the question must appear at all, and the script then stored for row 51.
    const struct
    {
        const char *typed;
        bool yes;
        bool asked;
        QString stored;
    } cases[] = {
        {"", true, false, kScriptOf51},
        {" AND 1=1", false, true, kScriptOf51},
        {" ROWS 1", true, true, kScriptOf51 + QStringLiteral(" ROWS 1")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        TSQLEditorForm editor;
        editor.SetTemplate(nullptr, *groups);
        editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("SQL Writer"));
        EXPECT_EQ(editor.scriptEditor()->toPlainText(), groups->value(QStringLiteral("SQL04_SQL_SCRIPT")).toString());
        // Typing at the end makes the expected stored text the old script plus the typed text, as
        // in the third case.
        editor.scriptEditor()->moveCursor(QTextCursor::End);
        QTest::keyClicks(editor.scriptEditor(), QString::fromLatin1(c.typed));
        QString question;
        // The watcher is made before Escape is pressed so it is already in place when the modal
        // question opens; it answers the question and records its text.
        ModalWatch answers(answerYesNo(c.yes, &question));
        // Escape closes the form; with an unchanged script, as in the first case, it closes
        // without asking.
        QTest::keyClick(editor.scriptEditor(), Qt::Key_Escape);
        EXPECT_FALSE(editor.isVisible());
        EXPECT_EQ(answers.seen(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(question, TSQLEditorForm::kSaveQuestion);
        }
        // A "no" leaves the row as it was, and a "yes" stores the edited script.
        EXPECT_EQ(read(QStringLiteral("SELECT SQL04_SQL_SCRIPT FROM SQL04_WIZARDHEADER WHERE SQL04_KEY=51")).toString(),
                  c.stored);
    }
}

TEST_F(ScriptEditor, SqlClearEmptiesTheScriptOnlyOnYes)
{
    // Each answer runs on a new form, so the "no" pass cannot leave an emptied script behind for
    // the "yes" pass.
    for (const bool yes : {false, true}) {
        TSQLEditorForm editor;
        editor.SetTemplate(nullptr, *groups);
        editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
        QString question;
        // The answer is queued before the click because the click opens the modal question and
        // returns only after it is answered.
        operatorAnswers.expect({answerYesNo(yes, &question)});
        QTest::mouseClick(editor.clearButton(), Qt::LeftButton);
        EXPECT_EQ(question, TSQLEditorForm::kClearQuestion);
        EXPECT_EQ(editor.scriptEditor()->toPlainText().isEmpty(), yes);
        // An emptied script is a change: leaving asks, and "no" keeps the stored one.
        if (yes)
            operatorAnswers.expect({answerYesNo(false)});
        editor.reject();
        // done is true only when every queued answer has been used, including the extra "no" after
        // an emptied script.
        EXPECT_TRUE(operatorAnswers.done());
    }
}

TEST_F(ScriptEditor, TheGroupsEllipsisOpensTheEditorAndSavingCommits)
{
    // Logs in as MASTER before the main window is shown.
    logIn(QStringLiteral("MASTER"));
    auto window = showWindow();
    // Selects the grid row whose key is 53 before the script cell of that row is looked up.
    clickRow(window->SQLcxGrid, "SQL04_KEY", 53, "SQL04_SQL_NAME");
    widgets::GridBandedTableView *view = window->SQLcxGrid->bandedTableView();
    const QModelIndex cell = cellOf(window->SQLcxGrid, "SQL04_KEY", 53, "SQL04_SQL_SCRIPT");
    ASSERT_TRUE(cell.isValid());
    // Scrolling the cell into view makes the visual rectangle, and the button rectangles computed
    // from it, lie on the viewport.
    view->scrollTo(cell);
    // The first button rectangle of the script column is the ellipsis button that the click below
    // must hit.
    const QRect button =
        view->gridDelegate()
            ->buttonRects(view->visualRect(cell), window->SQLcxGrid->gridModel()->column(cell.column()))
            .at(0);
    // The first callback runs on the editor the click opens: it appends an ORDER BY clause and
    // closes the editor, which raises the save question that the second callback answers with yes.
    operatorAnswers.expect({[](QWidget *shown) {
                                auto *editor = qobject_cast<TSQLEditorForm *>(shown);
                                ASSERT_NE(editor, nullptr);
                                editor->scriptEditor()->moveCursor(QTextCursor::End);
                                QTest::keyClicks(editor->scriptEditor(), QStringLiteral(" ORDER BY MAL02_KEY DESC"));
                                editor->close();
                            },
                            answerYesNo(true)});
    // The click returns only after the modal editor has closed, so done can be checked right after
    // it.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, button.center());
    ASSERT_TRUE(operatorAnswers.done()) << operatorAnswers.titles().join(QLatin1Char(',')).toStdString();

    // A second connection with its own transaction sees the new script only if the save was
    // committed, not merely written inside the fixture's transaction.
    db::Database other(database->name(), database->params());
    other.open();
    db::Transaction transaction(other);
    db::Statement query(transaction,
                        QStringLiteral("SELECT SQL04_SQL_SCRIPT FROM SQL04_WIZARDHEADER WHERE SQL04_KEY=53"));
    query.execute();
    ASSERT_TRUE(query.fetch());
    // The stored script of row 53 with the typed clause appended.
    EXPECT_EQ(query.value(0).toString(),
              QStringLiteral("SELECT MAL02_KEY FROM MAL02_IO_RECORDS ORDER BY MAL02_KEY DESC"));
    query.close();
    transaction.commit();
}

} // namespace reports::test
