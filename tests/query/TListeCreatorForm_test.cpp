/*
 * Tests the choice-list editor, whose grid lists GEN01_SECIM rows grouped under the caption of the
 * field each one belongs to. start() seeds two choices for dictionary fields and one for a field
 * with no dictionary row. It also sets the key generator so the next choice gets 101, and shows
 * the window in master or plain mode. Edits go through the grid navigator and an F2 in-cell
 * editor. Results are then read over another connection and through the standard choice look-up,
 * so both must see committed data.
 */
#include "QueryFixture.h"

#include "query/MenuWindows.h"
#include "query/TListeCreatorForm.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridBandedTableView.h"
#include "widgets/grid/GridColumn.h"
#include "widgets/grid/GridModel.h"
#include "widgets/grid/GridNavigator.h"
#include "widgets/kit/StandardLookups.h"
#include "widgets/lookup/TAramaSecmeForm.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

namespace query::test {

namespace {

using widgets::GridNavigator;

class ListCreatorTest : public QueryFixture
{
protected:
    void start(bool master)
    {
        // The second argument selects master mode, which decides whether the field column can be
        // edited.
        ASSERT_NO_FATAL_FAILURE(open(true, master));
        exec({QStringLiteral("INSERT INTO GEN01_SECIM (GEN01_KEY, GEN01_FLT, GEN01_LISTE) VALUES (1, 'MAL02_TEXT1', "
                             "'Farm A')"),
              QStringLiteral("INSERT INTO GEN01_SECIM (GEN01_KEY, GEN01_FLT, GEN01_LISTE) VALUES (2, 'MAL02_TEXT2', "
                             "'Red')"),
              QStringLiteral("INSERT INTO GEN01_SECIM (GEN01_KEY, GEN01_FLT, GEN01_LISTE) VALUES (3, 'NO_SUCH_FIELD', "
                             "'Hidden')"),
              QStringLiteral("SET GENERATOR GEN01_KEY TO 100")});
        window = showWindow<TListeCreatorForm>(800, 500);
    }

    // The data set behind the grid. Its current record is the row the navigator buttons act on.
    db::DataSet &choices() { return window->SQLAlanQuery; }
    void press(GridNavigator::Button button)
    {
        QTest::mouseClick(window->SQLAlanGrid->navigator()->button(button), Qt::LeftButton);
    }
    // Types into the current row's choice value, as the operator does with F2.
    void typeValue(const QString &text)
    {
        widgets::GridBandedTableView *view = window->SQLAlanGrid->bandedTableView();
        widgets::GridModel *model = window->SQLAlanGrid->gridModel();
        // Maps the data set's current record number to a grid index through the model, since grid
        // rows sit under group headers. It then makes the value cell current.
        view->setCurrentIndex(
            model->indexOfSourceRow(choices().recNo(), model->columnOfField(QStringLiteral("GEN01_LISTE"))));
        QTest::keyClick(view, Qt::Key_F2);
        // F2 opens an in-place editor that takes focus. The cast gives null when that editor is
        // not a line edit.
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // Lets pending events run after Return, before the caller goes on.
        QCoreApplication::processEvents();
    }
    // What another station's choice look-up for the text field offers, read over its own
    // connection.
    QStringList otherStationOffers(const QString &textField)
    {
        // A separate Database and Transaction opened with the same name and parameters, so only
        // committed rows are visible.
        db::Database other(database->name(), database->params());
        other.open();
        db::Transaction transaction(other);
        QStringList offered;
        // A driver of its own answers the look-up dialog, apart from operatorAnswers. It reads
        // every offered value and closes the dialog with cxButton2.
        ModalDriver lookup;
        lookup.expect({[&offered](QWidget *shown) {
            auto *dialog = qobject_cast<widgets::TAramaSecmeForm *>(shown);
            ASSERT_NE(dialog, nullptr);
            widgets::GridModel *list = dialog->AramadxDBGridDBTableView1()->gridModel();
            const int column = list->columnOfField(QStringLiteral("GEN01_LISTE"));
            for (int row = 0; row < list->rowCount(); ++row)
                offered << list->index(row, column).data().toString();
            dialog->cxButton2()->click();
        }});
        widgets::kit::StandardLookups::choiceListValue(textField).request.run(transaction);
        transaction.commit();
        return offered;
    }

    std::unique_ptr<TListeCreatorForm> window;
};

TEST_F(ListCreatorTest, ANewChoiceJoinsTheCurrentListAndOtherStationsOfferItAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(start(true));
    QStringList shown;
    for (int row = 0; row < choices().recordCount(); ++row)
        shown << choices().valueAt(row, choices().fieldIndex(QStringLiteral("GEN01_LISTE"))).toString();
    // A choice whose field has no dictionary row stays out.
    EXPECT_EQ(shown, (QStringList{"Farm A", "Red"}));
    // In master mode the field column is editable.
    EXPECT_FALSE(window->SQLAlanGrid->bandedTableView()->column(QStringLiteral("GEN01_FLT"))->isReadOnly());

    // Inserting while on choice 1 copies its field, MAL02_TEXT1, into the new row, so the new
    // choice joins that list.
    ASSERT_TRUE(choices().locate(QStringLiteral("GEN01_KEY"), 1));
    press(GridNavigator::Button::Insert);
    ASSERT_EQ(choices().state(), db::DataSet::State::Insert);
    EXPECT_EQ(choices().value(QStringLiteral("GEN01_FLT")).toString(), QStringLiteral("MAL02_TEXT1"));
    ASSERT_NO_FATAL_FAILURE(typeValue(QStringLiteral("Farm B")));
    press(GridNavigator::Button::Post);
    ASSERT_EQ(choices().state(), db::DataSet::State::Browse);
    // Once the post is over the new choice stands in its list, under the field's caption.
    QCoreApplication::processEvents();
    // Key 101 follows from the generator set in start().
    EXPECT_EQ(choices().value(QStringLiteral("GEN01_KEY")).toInt(), 101);
    widgets::GridModel *model = window->SQLAlanGrid->gridModel();
    // The new row's group header equals that of source row 1 and carries the caption of
    // MAL02_TEXT1.
    EXPECT_EQ(model->indexOfSourceRow(choices().recNo(), 0).parent().data().toString(),
              model->indexOfSourceRow(1, 0).parent().data().toString());
    EXPECT_TRUE(model->indexOfSourceRow(choices().recNo(), 0)
                    .parent()
                    .data()
                    .toString()
                    .contains(QStringLiteral("Weighing Text 1")));
    snapshot(window.get(), QStringLiteral("list-creator"));

    EXPECT_EQ(otherStationReads(QStringLiteral("SELECT GEN01_FLT, GEN01_LISTE FROM GEN01_SECIM WHERE GEN01_KEY = 101"))
                  .toString(),
              QStringLiteral("MAL02_TEXT1/Farm B"));
    // Another station's look-up for the same field already offers both Farm choices, so the post
    // was committed at once.
    EXPECT_EQ(otherStationOffers(QStringLiteral("MAL02_TEXT1")), (QStringList{"Farm A", "Farm B"}));

    ASSERT_TRUE(choices().locate(QStringLiteral("GEN01_KEY"), 1));
    // Delete asks for confirmation in a message box, answered Yes. Afterwards the look-up no
    // longer offers Farm A.
    operatorAnswers.expect({[](QWidget *shown) {
        auto *question = qobject_cast<QMessageBox *>(shown);
        ASSERT_NE(question, nullptr);
        question->button(QMessageBox::Yes)->click();
    }});
    press(GridNavigator::Button::Delete);
    EXPECT_TRUE(operatorAnswers.done());
    EXPECT_EQ(otherStationOffers(QStringLiteral("MAL02_TEXT1")), QStringList{"Farm B"});
}

TEST_F(ListCreatorTest, APlainUserChangesValuesButCannotMoveThemToAnotherList)
{
    ASSERT_NO_FATAL_FAILURE(start(false));
    // Without master mode the field column is read-only, yet the value column still takes edits
    // and posts them.
    EXPECT_TRUE(window->SQLAlanGrid->bandedTableView()->column(QStringLiteral("GEN01_FLT"))->isReadOnly());
    ASSERT_TRUE(choices().locate(QStringLiteral("GEN01_KEY"), 2));
    press(GridNavigator::Button::Edit);
    ASSERT_NO_FATAL_FAILURE(typeValue(QStringLiteral("Dark Red")));
    press(GridNavigator::Button::Post);
    EXPECT_EQ(otherStationReads(QStringLiteral("SELECT GEN01_FLT, GEN01_LISTE FROM GEN01_SECIM WHERE GEN01_KEY = 2"))
                  .toString(),
              QStringLiteral("MAL02_TEXT2/Dark Red"));
}

TEST_F(ListCreatorTest, MenuKeyFiveOpensTheListCreator)
{
    ASSERT_NO_FATAL_FAILURE(open());
    // Menu key 5 builds this window, titled Choice 1.0.
    std::unique_ptr<QWidget> made(makeMenuWindow(QStringLiteral("5"), context));
    ASSERT_NE(qobject_cast<TListeCreatorForm *>(made.get()), nullptr);
    EXPECT_EQ(made->windowTitle(), QStringLiteral("Choice 1.0"));
}

} // namespace

} // namespace query::test
