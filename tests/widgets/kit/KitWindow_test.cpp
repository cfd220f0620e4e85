/*
 * Tests the truck list window end to end, through mouse and key clicks on its grid, navigator and
 * dialogs. The cases cover the grid's setup, typing a new row, choosing a driver through the
 * look-up dialog, the clear button, an error inside a handler, delete confirmation and when
 * deletes are committed, and navigation under sort and filter. They also cover running the window
 * modally for the key it posted and opening it as a child of a QMdiArea. Helpers find a grid cell
 * from a truck key and click it or its cell buttons. ModalWatch answers each dialog as it appears.
 */
#include "KitFixture.h"

#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridBandedTableView.h"
#include "widgets/grid/GridDelegate.h"
#include "widgets/grid/GridModel.h"
#include "widgets/grid/GridNavigator.h"
#include "widgets/kit/WindowHost.h"
#include "widgets/lookup/TAramaSecmeForm.h"
#include "widgets/messages/TEvetHayirMSGm.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

using namespace kittest;
using widgets::GridNavigator;

namespace {

class KitWindowTest : public KitFixture
{
protected:
    // The banded view inside the truck grid, which the clicks target.
    widgets::GridBandedTableView *view() { return window->TruckGrid->bandedTableView(); }
    widgets::GridModel *model() { return window->TruckGrid->gridModel(); }
    // Scans the dataset rows for the given GEN03_KEY and maps that source row to the view model's
    // index for the field. Returns an invalid index when the key is absent.
    QModelIndex cellOfKey(int key, const char *field)
    {
        const int keyField = trucks().fieldIndex(QStringLiteral("GEN03_KEY"));
        for (int row = 0; row < trucks().recordCount(); ++row)
            if (trucks().valueAt(row, keyField).toInt() == key)
                return model()->indexOfSourceRow(row, model()->columnOfField(QString::fromLatin1(field)));
        return {};
    }
    void clickCell(const QModelIndex &cell)
    {
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, view()->visualRect(cell).center());
    }
    void clickCellButton(const QModelIndex &cell, int button)
    {
        // Button rectangles are taken from the delegate for the cell's current rectangle; index 1
        // is the driver column's second button, the "-" one.
        const QRect rect =
            view()->gridDelegate()->buttonRects(view()->visualRect(cell), model()->column(cell.column())).at(button);
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, rect.center());
    }
    void press(GridNavigator::Button button)
    {
        QTest::mouseClick(window->TruckGrid->navigator()->button(button), Qt::LeftButton);
    }
    QVariant current(const char *field) { return trucks().value(QString::fromLatin1(field)); }

    // Answers the look-up dialog by choosing the driver of that name with Enter.
    static void chooseDriver(QWidget *dialogWidget, const QString &name)
    {
        // Finds the row whose GEN04_NAME matches the name and makes it current; if several match,
        // the last one wins. Enter then accepts whichever row is current, so with no match the
        // dialog's own current row is taken.
        auto *dialog = qobject_cast<widgets::TAramaSecmeForm *>(dialogWidget);
        ASSERT_NE(dialog, nullptr);
        widgets::GridTableView *list = dialog->AramadxDBGridDBTableView1();
        const int column = list->gridModel()->columnOfField(QStringLiteral("GEN04_NAME"));
        for (int row = 0; row < list->gridModel()->rowCount(); ++row)
            if (list->gridModel()->index(row, column).data().toString() == name)
                list->setCurrentIndex(list->gridModel()->index(row, column));
        QTest::keyClick(list, Qt::Key_Return);
    }
};

TEST_F(KitWindowTest, QueryAndGridFollowThePattern)
{
    ASSERT_NO_FATAL_FAILURE(open(false));
    EXPECT_TRUE(trucks().isActive());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Trucks"));
    // Edits start only on request, not on typing into a cell.
    EXPECT_FALSE(window->TruckGrid->autoEdit());
    EXPECT_TRUE(view()->gridHeader()->filterRowVisible());
    EXPECT_EQ(view()->gridHeader()->filterRowPrompt(), QStringLiteral("(?)"));
    EXPECT_TRUE(view()->gridHeader()->newRowVisible());
    EXPECT_EQ(view()->gridHeader()->newRowEditor()->placeholderText(), QStringLiteral("(+)"));
    EXPECT_TRUE(view()->incrementalSearch());
    EXPECT_TRUE(view()->quickCustomization());
    EXPECT_FALSE(view()->groupByBoxVisible());
    EXPECT_EQ(view()->bands(), QStringList{QStringLiteral("Trucks")});
    EXPECT_TRUE(window->TruckGrid->navigator()->isButtonVisible(GridNavigator::Button::Filter));
    EXPECT_TRUE(window->TruckGrid->navigator()->confirmDelete());

    const widgets::GridColumn *driver = view()->column(QStringLiteral("GEN04_NAME"));
    // The driver column has two buttons, the second showing "-", and F4 presses its button. It is
    // read-only, so the driver is set only through these buttons.
    ASSERT_EQ(driver->buttons().size(), 2);
    EXPECT_EQ(driver->buttons().at(1).text(), QStringLiteral("-"));
    EXPECT_EQ(driver->buttonKey(), int(Qt::Key_F4));
    EXPECT_TRUE(driver->isReadOnly());

    // Captions come from the dictionary once shown.
    db::Statement caption(context.IBTransaction,
                          QStringLiteral("SELECT SQL03_FLD_DISPLAY FROM SQL03_WIZARDFIELDS "
                                         "WHERE SQL03_FLD_NAME = 'GEN03_CAR_NO'"));
    caption.execute();
    ASSERT_TRUE(caption.fetch());
    EXPECT_EQ(view()->column(QStringLiteral("GEN03_CAR_NO"))->caption(), caption.value(0).toString());
    EXPECT_NE(caption.value(0).toString(), QStringLiteral("GEN03_CAR_NO"));
}

TEST_F(KitWindowTest, NewRowTakesItsDriverAndIsSavedForOtherStationsAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(open(true));
    QLineEdit *newRow = view()->gridHeader()->newRowEditor();
    // Typing into the new-row editor starts an insert, with the typed character carried into the
    // cell editor.
    QTest::keyClick(newRow, 'T');
    ASSERT_EQ(trucks().state(), db::DataSet::State::Insert);
    // 101 because the fixture set the generator to 100, and the key is drawn on append.
    EXPECT_EQ(current("GEN03_KEY").toInt(), 101);
    EXPECT_EQ(current("GEN03_AKTIV").toString(), QStringLiteral("Y"));
    EXPECT_EQ(current("GEN03_STD_TARA").toDouble(), 0.0);
    auto *editor = view()->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    // Adds to the 'T' already typed, so the value becomes TR777.
    QTest::keyClicks(editor, QStringLiteral("R777"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The view commits the edit on its next pass of the event loop.
    QCoreApplication::processEvents();

    // The stamp is the logged-in user's, wherever the user list stands now.
    context.UserIBQuery.last();
    ASSERT_NE(context.UserIBQuery.value(QStringLiteral("SYS01_KEY")), context.userKey());

    view()->setCurrentIndex(model()->index(view()->currentIndex().row(), model()->columnOfField("GEN04_NAME")));
    ModalWatch lookup([](QWidget *dialog) { chooseDriver(dialog, QStringLiteral("Georgi")); });
    // F4 opens the look-up; choosing a driver also posts the row, which the Browse state below
    // confirms.
    QTest::keyClick(view(), Qt::Key_F4);

    EXPECT_EQ(lookup.seen(), 1);
    EXPECT_EQ(trucks().state(), db::DataSet::State::Browse);
    EXPECT_EQ(current("GEN03_CAR_NO").toString(), QStringLiteral("TR777"));
    EXPECT_EQ(current("GEN04_KEY").toInt(), 2);
    // Re-read after the post: the joined names show.
    EXPECT_EQ(current("GEN04_NAME").toString(), QStringLiteral("Georgi"));
    EXPECT_EQ(current("SYS01_ADI").toString(), QStringLiteral("MASTER"));
    EXPECT_EQ(current("SYS01_KEY"), context.userKey());
    EXPECT_EQ(window->LastRecordInsert().toInt(), 101);

    // The other station sees the committed row with its number, driver 2 and the logged-in user's
    // key.
    EXPECT_EQ(otherStationReads(QStringLiteral("SELECT GEN03_CAR_NO || '/' || GEN04_KEY || '/' || SYS01_KEY "
                                               "FROM GEN03_CARS WHERE GEN03_KEY = 101"))
                  .toString(),
              QStringLiteral("TR777/2/%1").arg(context.userKey().toInt()));
    // No override cursor is left once the handlers finish.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(KitWindowTest, ClearButtonAsksAndOnlyYesClearsAndSaves)
{
    ASSERT_NO_FATAL_FAILURE(open(true));
    const QModelIndex cell = cellOfKey(1, "GEN04_NAME");
    clickCell(cell);
    ASSERT_EQ(current("GEN03_KEY").toInt(), 1);

    QString question;
    {
        // cxButton1 is the No answer. The question text comes from the OkLabel label.
        ModalWatch no([&question](QWidget *dialog) {
            question = dialog->findChild<QLabel *>(QStringLiteral("OkLabel"))->text();
            dialog->findChild<QPushButton *>(QStringLiteral("cxButton1"))->click();
        });
        clickCellButton(cell, 1);
        EXPECT_EQ(no.seen(), 1);
    }
    EXPECT_EQ(question, QStringLiteral("Clear Driver ? "));
    EXPECT_EQ(trucks().state(), db::DataSet::State::Browse);
    // Answering No leaves the row unchanged.
    EXPECT_EQ(current("GEN04_KEY").toInt(), 1);

    {
        // SeccxButton is the Yes answer; it clears the driver and the row is saved.
        ModalWatch yes(
            [](QWidget *dialog) { dialog->findChild<QPushButton *>(QStringLiteral("SeccxButton"))->click(); });
        clickCellButton(cellOfKey(1, "GEN04_NAME"), 1);
        EXPECT_EQ(yes.seen(), 1);
    }
    EXPECT_EQ(trucks().state(), db::DataSet::State::Browse);
    EXPECT_TRUE(current("GEN04_KEY").isNull());
    EXPECT_TRUE(current("GEN04_NAME").isNull());
    // The cleared driver is committed, since another station reads null.
    EXPECT_TRUE(otherStationReads(QStringLiteral("SELECT GEN04_KEY FROM GEN03_CARS WHERE GEN03_KEY = 1")).isNull());
}

TEST_F(KitWindowTest, ErrorInsideAHandlerIsShownAndTheRowGoesBack)
{
    ASSERT_NO_FATAL_FAILURE(open(false));
    clickCell(cellOfKey(2, "GEN04_NAME"));
    ASSERT_EQ(current("GEN03_KEY").toInt(), 2);

    QString shown;
    {
        // The look-up, then the error box over the refused save.
        ModalWatch user([&shown](QWidget *modal) {
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                shown = box->text();
                box->button(QMessageBox::Ok)->click();
            } else {
                chooseDriver(modal, QStringLiteral("Blocked"));
            }
        });
        // The key presses the cell button; the handler runs under the guard all the same.
        QTest::keyClick(view(), Qt::Key_F4);
        // Waits until both modals have been answered, since the error box appears only after the
        // look-up closes.
        ASSERT_TRUE(QTest::qWaitFor([&user] { return user.seen() == 2; }));
    }
    EXPECT_TRUE(shown.contains(QStringLiteral("CHK_TRUCK_DRIVER"))) << shown.toStdString();
    EXPECT_EQ(trucks().state(), db::DataSet::State::Browse);
    // Truck 2 had no driver, and the rolled-back row shows null again.
    EXPECT_TRUE(current("GEN04_KEY").isNull());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The window goes on working.
    ModalWatch again([](QWidget *dialog) { chooseDriver(dialog, QStringLiteral("Ivan")); });
    // A second look-up works normally after the error.
    QTest::keyClick(view(), Qt::Key_F4);
    EXPECT_EQ(current("GEN04_KEY").toInt(), 1);
    EXPECT_EQ(trucks().state(), db::DataSet::State::Browse);
}

TEST_F(KitWindowTest, DeleteAsksWhereTheWindowSaysSoAndIsCommittedWithTheNextPost)
{
    ASSERT_NO_FATAL_FAILURE(open(true));
    clickCell(cellOfKey(4, "GEN03_CAR_NO"));
    ASSERT_EQ(current("GEN03_KEY").toInt(), 4);
    const QString countOf4 = QStringLiteral("SELECT COUNT(*) FROM GEN03_CARS WHERE GEN03_KEY = 4");
    {
        // Answering No keeps all four rows.
        ModalWatch no([](QWidget *box) { qobject_cast<QMessageBox *>(box)->button(QMessageBox::No)->click(); });
        press(GridNavigator::Button::Delete);
        EXPECT_EQ(no.seen(), 1);
    }
    EXPECT_EQ(trucks().recordCount(), 4);
    {
        ModalWatch yes([](QWidget *box) { qobject_cast<QMessageBox *>(box)->button(QMessageBox::Yes)->click(); });
        press(GridNavigator::Button::Delete);
        EXPECT_EQ(yes.seen(), 1);
    }
    EXPECT_EQ(trucks().recordCount(), 3);
    EXPECT_FALSE(trucks().locate(QStringLiteral("GEN03_KEY"), 4));
    // Not committed: the other stations still see it.
    EXPECT_EQ(otherStationReads(countOf4).toInt(), 1);

    // With confirmation off, Delete removes the row without a box.
    window->TruckGrid->navigator()->setConfirmDelete(false);
    ASSERT_TRUE(trucks().locate(QStringLiteral("GEN03_KEY"), 2));
    press(GridNavigator::Button::Delete);
    EXPECT_FALSE(trucks().locate(QStringLiteral("GEN03_KEY"), 2));
    EXPECT_EQ(trucks().recordCount(), 2);

    // The next post anywhere commits both.
    clickCell(cellOfKey(1, "GEN03_CAR_NO"));
    press(GridNavigator::Button::Edit);
    trucks().setValue(QStringLiteral("GEN03_STD_TARA"), 7500);
    press(GridNavigator::Button::Post);
    EXPECT_EQ(otherStationReads(countOf4).toInt(), 0);
    EXPECT_EQ(otherStationReads(QStringLiteral("SELECT COUNT(*) FROM GEN03_CARS WHERE GEN03_KEY IN (2, 4)")).toInt(),
              0);
}

TEST_F(KitWindowTest, NewRowGivenUpLeavesTheOtherRowsAsTheyWere)
{
    ASSERT_NO_FATAL_FAILURE(open(false));
    // Lists GEN03_KEY in the order the view shows its rows.
    const auto keys = [this] {
        QList<int> shown;
        for (int row : model()->sourceRowsInOrder())
            shown << trucks().valueAt(row, trucks().fieldIndex(QStringLiteral("GEN03_KEY"))).toInt();
        return shown;
    };
    const QList<int> before = keys();
    // On the last row a new one starts before it; the view follows the cursor as it goes.
    clickCell(cellOfKey(4, "GEN03_CAR_NO"));
    press(GridNavigator::Button::Insert);
    ASSERT_EQ(trucks().state(), db::DataSet::State::Insert);
    // The new row adds a fifth record until it is cancelled.
    EXPECT_EQ(trucks().recordCount(), 5);
    press(GridNavigator::Button::Cancel);
    EXPECT_EQ(trucks().state(), db::DataSet::State::Browse);
    EXPECT_EQ(keys(), before);
    EXPECT_EQ(trucks().recordCount(), 4);
}

TEST_F(KitWindowTest, NavigatorStepsThroughTheRowsAsShownUnderSort)
{
    ASSERT_NO_FATAL_FAILURE(open(false));
    view()->sortBy(view()->column(QStringLiteral("GEN03_CAR_NO")), Qt::DescendingOrder);
    // Shown: X9, PB5678, CA1234, B0001.
    press(GridNavigator::Button::Last);
    press(GridNavigator::Button::First);
    EXPECT_EQ(current("GEN03_CAR_NO").toString(), QStringLiteral("X9"));
    press(GridNavigator::Button::Next);
    EXPECT_EQ(current("GEN03_CAR_NO").toString(), QStringLiteral("PB5678"));
    press(GridNavigator::Button::Last);
    EXPECT_EQ(current("GEN03_CAR_NO").toString(), QStringLiteral("B0001"));
}

TEST_F(KitWindowTest, NavigatorStepsOverRowsTheFilterHides)
{
    ASSERT_NO_FATAL_FAILURE(open(false));
    // Shown: B0001, CA1234, X9 (PB5678 hidden).
    view()->setColumnFilter(view()->column(QStringLiteral("GEN03_CAR_NO")),
                            core::filter::FilterNode::condition(QStringLiteral("GEN03_CAR_NO"),
                                                                core::filter::FilterOperator::NotEqual,
                                                                {QStringLiteral("PB5678")}));
    // Three visible rows confirm the filter hides PB5678.
    ASSERT_EQ(model()->dataRowCount(), 3);
    press(GridNavigator::Button::First);
    press(GridNavigator::Button::Next);
    EXPECT_EQ(current("GEN03_CAR_NO").toString(), QStringLiteral("CA1234"));
    // From CA1234, Next skips the hidden PB5678 and lands on X9.
    press(GridNavigator::Button::Next);
    EXPECT_EQ(current("GEN03_CAR_NO").toString(), QStringLiteral("X9"));
}

TEST_F(KitWindowTest, ModalCallerGetsThePostedRowNotTheCurrentOne)
{
    ASSERT_NO_FATAL_FAILURE(open(false, false));
    // A shown widget acts as the caller the modal window is run over.
    QWidget caller;
    caller.show();
    int steps = 0;
    // Runs while the window is modal, doing the operator's part inside runModal.
    ModalWatch user([&](QWidget *dialog) {
        ++steps;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Trucks"));
        // Nothing has been posted yet, so the posted key starts empty.
        EXPECT_EQ(window->LastRecordInsert(), QVariant());
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        // 'N' plus EW1 makes the car number NEW1.
        QTest::keyClick(view()->gridHeader()->newRowEditor(), 'N');
        auto *editor = view()->viewport()->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, QStringLiteral("EW1"));
        QTest::keyClick(editor, Qt::Key_Return);
        // The view takes the edit on its next turn of the event loop.
        QCoreApplication::processEvents();
        press(GridNavigator::Button::Post);
        // Another new row, given up: its key is drawn but nothing is saved.
        press(GridNavigator::Button::Insert);
        // The cancelled insert still draws 102 from the generator, after 101 was taken by the
        // saved row.
        EXPECT_EQ(current("GEN03_KEY").toInt(), 102);
        press(GridNavigator::Button::Cancel);
        // Leaves truck 3 current, so the result can be told apart from the posted row.
        clickCell(cellOfKey(3, "GEN03_CAR_NO"));
        dialog->close();
    });
    // runModal returns the posted key 101, not the current row's key 3.
    const QVariant posted = widgets::kit::WindowHost::runModal(*window, &caller);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(posted.toInt(), 101);
    EXPECT_EQ(current("GEN03_KEY").toInt(), 3);
    // After the modal run the window has no parent again and is hidden.
    EXPECT_EQ(window->parentWidget(), nullptr);
    EXPECT_FALSE(window->isVisible());
    ASSERT_TRUE(trucks().locate(QStringLiteral("GEN03_KEY"), 101));
    EXPECT_EQ(current("GEN03_CAR_NO").toString(), QStringLiteral("NEW1"));
}

TEST_F(KitWindowTest, MenuKeyOpensItsWindowOnceInTheMainWindow)
{
    ASSERT_NO_FATAL_FAILURE(open(false, false));
    QMdiArea area;
    area.resize(900, 600);
    area.show();
    int made = 0;
    // Counts how many windows the factory built.
    const auto make = [&]() -> QWidget * {
        ++made;
        return new TTruckListForm(context);
    };
    // Each key string names one child; a new key builds a window and makes it the active
    // subwindow.
    QWidget *first = widgets::kit::WindowHost::openChild(&area, QStringLiteral("9"), make);
    QWidget *other = widgets::kit::WindowHost::openChild(&area, QStringLiteral("10"), make);
    EXPECT_EQ(area.activeSubWindow()->widget(), other);
    // Opening an existing key returns its window and activates it, without calling the factory.
    QWidget *again = widgets::kit::WindowHost::openChild(&area, QStringLiteral("9"), make);
    EXPECT_EQ(again, first);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(area.subWindowList().size(), 2);
    EXPECT_EQ(area.activeSubWindow()->widget(), first);
    EXPECT_TRUE(first->isVisible());

    QPointer<QWidget> closed = first;
    area.activeSubWindow()->close();
    // Runs the deferred delete so the closed child is destroyed now; the QPointer then reads null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
    // With the old window gone, key "9" builds a new one.
    widgets::kit::WindowHost::openChild(&area, QStringLiteral("9"), make);
    EXPECT_EQ(made, 3);
}

} // namespace
