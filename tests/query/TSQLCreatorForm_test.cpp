/*
 * Tests the dictionary editor that fills SQL03_WIZARDFIELDS from a table's columns, picked in the
 * table-and-field chooser. Setup creates KINDS, plus a table and a column whose names contain a
 * single quote. It also adds one existing dictionary row for KINDS.K_INT, then shows the editor.
 * The Add Table button and the grid cell's button open the chooser modally. choose() and
 * noteWarning() are steps queued on a ModalDriver in the order the dialogs appear, and warnings
 * collects each warning's text for later checks.
 */
#include "QueryFixture.h"

#include "query/MenuWindows.h"
#include "query/TAlanSecmeForm.h"
#include "query/TSQLCreatorForm.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridBandedTableView.h"
#include "widgets/grid/GridDelegate.h"
#include "widgets/grid/GridModel.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

namespace query::test {

namespace {

class DictionaryEditorTest : public QueryFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(open());
        // ODD'S and IT'S are quoted identifiers holding a single quote, so the lookup must match
        // such names exactly.
        exec({QStringLiteral("CREATE TABLE KINDS (K_DATE DATE, K_INT INTEGER, K_TEXT VARCHAR(40), K_TIME TIME, "
                             "K_MEMO BLOB SUB_TYPE TEXT)"),
              QStringLiteral("CREATE TABLE \"ODD'S\" (\"IT'S\" VARCHAR(10))")});
        // This existing K_INT row, labelled Count, is what makes the editor warn when K_INT is
        // added again.
        exec({QStringLiteral("INSERT INTO SQL03_WIZARDFIELDS (SQL03_KEY, SQL03_TABLE_NAME, SQL03_FLD_NAME, "
                             "SQL03_FLD_DISPLAY, SQL03_FLD_TYPE, SQL03_VISIBLE) "
                             "VALUES (9001, 'KINDS', 'K_INT', 'Count', 'N', 'E')")});
        window = showWindow<TSQLCreatorForm>(1000, 600);
    }

    // Clicks the fields of `table` in the chooser, then its Ok.
    static ModalDriver::Step choose(const QString &table, const QStringList &fields)
    {
        // Clicks the table first, which fills the field tree, then each field in the given order,
        // then Ok. Any failed assertion ends the step early.
        return [table, fields](QWidget *shown) {
            auto *chooser = qobject_cast<TAlanSecmeForm *>(shown);
            ASSERT_NE(chooser, nullptr);
            QListWidget *tables = chooser->TableListBox();
            const QList<QListWidgetItem *> found = tables->findItems(table, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            tables->scrollToItem(found.first());
            QTest::mouseClick(tables->viewport(), Qt::LeftButton, {}, tables->visualItemRect(found.first()).center());
            QTreeWidget *list = chooser->FieldListBox();
            for (const QString &field : fields) {
                const QList<QTreeWidgetItem *> item = list->findItems(field, Qt::MatchExactly);
                ASSERT_EQ(item.size(), 1);
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item.first()).center());
            }
            QTest::mouseClick(chooser->OkButton(), Qt::LeftButton);
        };
    }
    // Notes the warning's text and answers it.
    ModalDriver::Step noteWarning()
    {
        return [this](QWidget *shown) {
            const auto *label = shown->findChild<QLabel *>(QStringLiteral("OkLabel"));
            // A dialog without an OkLabel child is recorded with a marker, so an unexpected window
            // shows up in the comparison.
            warnings << (label ? label->text() : QStringLiteral("<not a warning: %1>").arg(shown->windowTitle()));
            QTest::mouseClick(shown->findChild<QPushButton *>(QStringLiteral("cxButton1")), Qt::LeftButton);
        };
    }

    std::unique_ptr<TSQLCreatorForm> window;
    QStringList warnings;
};

TEST_F(DictionaryEditorTest, AddsTheChosenColumnsOfATableOnceEach)
{
    // The chooser step comes first, then one warning for K_INT. The other three columns are added
    // without a warning.
    operatorAnswers.expect({choose(QStringLiteral("KINDS"), {"K_DATE", "K_INT", "K_TIME", "K_MEMO"}), noteWarning()});
    QTest::mouseClick(window->AddTableButton, Qt::LeftButton);
    EXPECT_TRUE(operatorAnswers.done());
    // The warning names the table and the quoted field.
    EXPECT_EQ(warnings, QStringList{QStringLiteral("KINDS.\"K_INT\" Mevcut. ")});
    snapshot(window.get(), QStringLiteral("dictionary-editor"));
    // The current record ends on K_MEMO, the last field chosen.
    EXPECT_EQ(window->SQLAlanQuery.value(QStringLiteral("SQL03_FLD_NAME")).toString(), QStringLiteral("K_MEMO"));

    // Joins each KINDS row as name:type:label:visible in name order, with - for a null type.
    const QString rows = QStringLiteral("SELECT LIST(SQL03_FLD_NAME || ':' || COALESCE(SQL03_FLD_TYPE, '-') || ':' || "
                                        "SQL03_FLD_DISPLAY || ':' || SQL03_VISIBLE, ' ') FROM "
                                        "(SELECT * FROM SQL03_WIZARDFIELDS WHERE SQL03_TABLE_NAME = 'KINDS' "
                                        "ORDER BY SQL03_FLD_NAME)");
    // K_DATE gets D and K_INT keeps its row labelled Count. Time and blob get no type. New rows
    // take the field name as label and E in SQL03_VISIBLE.
    const QString expected = QStringLiteral("K_DATE:D:K_DATE:E K_INT:N:Count:E K_MEMO:-:K_MEMO:E K_TIME:-:K_TIME:E");
    EXPECT_EQ(read(rows).toString(), expected);
    // Each row is committed as it is posted.
    EXPECT_EQ(otherStationReads(rows).toString(), expected);
    // Four distinct keys, so K_INT was not added twice.
    EXPECT_EQ(read(QStringLiteral("SELECT COUNT(DISTINCT SQL03_KEY) FROM SQL03_WIZARDFIELDS "
                                  "WHERE SQL03_TABLE_NAME = 'KINDS'"))
                  .toInt(),
              4);
}

TEST_F(DictionaryEditorTest, FindsAColumnAlreadyThereWhateverItsNameHolds)
{
    // The first add of the column raises no warning.
    operatorAnswers.expect({choose(QStringLiteral("ODD'S"), {"IT'S"})});
    QTest::mouseClick(window->AddTableButton, Qt::LeftButton);
    EXPECT_TRUE(operatorAnswers.done());
    EXPECT_TRUE(warnings.isEmpty());
    // The chooser shows again as the same window: a driver of its own meets it anew.
    ModalDriver again;
    again.expect({choose(QStringLiteral("ODD'S"), {"IT'S"}), noteWarning()});
    QTest::mouseClick(window->AddTableButton, Qt::LeftButton);
    EXPECT_TRUE(again.done());
    // The second add is refused with a warning, and one row remains for the column. The check
    // query doubles each quote inside its literals.
    EXPECT_EQ(warnings, QStringList{QStringLiteral("ODD'S.\"IT'S\" Mevcut. ")});
    EXPECT_EQ(otherStationReads(QStringLiteral("SELECT COUNT(*) FROM SQL03_WIZARDFIELDS "
                                               "WHERE SQL03_TABLE_NAME = 'ODD''S' AND SQL03_FLD_NAME = 'IT''S'"))
                  .toInt(),
              1);
}

TEST_F(DictionaryEditorTest, TheCellButtonOpensTheChooserOnTheCurrentRowsTable)
{
    // Locating the K_INT row sets the chooser's SelectedTable to that row's table before any
    // click.
    ASSERT_TRUE(window->SQLAlanQuery.locate(QStringLiteral("SQL03_KEY"), 9001));
    ASSERT_NE(window->fieldChooser(), nullptr);
    EXPECT_EQ(window->fieldChooser()->SelectedTable, QStringLiteral("KINDS"));

    QString selected;
    QStringList listed;
    operatorAnswers.expect({[&](QWidget *shown) {
        auto *chooser = qobject_cast<TAlanSecmeForm *>(shown);
        ASSERT_NE(chooser, nullptr);
        selected = chooser->chosenTable();
        for (int row = 0; row < chooser->FieldListBox()->topLevelItemCount(); ++row)
            listed << chooser->FieldListBox()->topLevelItem(row)->text(0);
        QTest::mouseClick(chooser->CancelButton(), Qt::LeftButton);
    }});
    widgets::GridBandedTableView *view = window->SQLAlanGrid->bandedTableView();
    widgets::GridModel *model = window->SQLAlanGrid->gridModel();
    const QModelIndex cell =
        model->indexOfSourceRow(window->SQLAlanQuery.recNo(), model->columnOfField(QStringLiteral("SQL03_FLD_NAME")));
    ASSERT_TRUE(cell.isValid());
    view->scrollTo(cell);
    // The delegate supplies the button rectangles for this column's cell, and the first one is
    // clicked.
    const QRect button = view->gridDelegate()->buttonRects(view->visualRect(cell), model->column(cell.column())).at(0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, button.center());
    EXPECT_TRUE(operatorAnswers.done());
    EXPECT_EQ(selected, QStringLiteral("KINDS"));
    // The chooser lists every KINDS column in declaration order, K_TEXT included.
    EXPECT_EQ(listed, (QStringList{"K_DATE", "K_INT", "K_TEXT", "K_TIME", "K_MEMO"}));
    // Cancelling adds nothing, so KINDS still has only its seeded row.
    EXPECT_EQ(read(QStringLiteral("SELECT COUNT(*) FROM SQL03_WIZARDFIELDS WHERE SQL03_TABLE_NAME = 'KINDS'")).toInt(),
              1);
}

TEST_F(DictionaryEditorTest, MenuKeyFourOpensTheEditor)
{
    std::unique_ptr<QWidget> made(makeMenuWindow(QStringLiteral("4"), context));
    ASSERT_NE(qobject_cast<TSQLCreatorForm *>(made.get()), nullptr);
    // Menu key 4 builds this editor, while key 6 builds nothing and gives null.
    EXPECT_EQ(made->windowTitle(), QStringLiteral("Field Names 1 "));
    EXPECT_EQ(std::unique_ptr<QWidget>(makeMenuWindow(QStringLiteral("6"), context)), nullptr);
}

} // namespace

} // namespace query::test
