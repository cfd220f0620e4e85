/*
 * Tests Guard::run and the truck window's close. Guard::run runs an action for a window, with a
 * list of datasets and an optional transaction for a savepoint, and returns whether the action
 * finished. When the action throws, the exception text is shown in a message box. The tests then
 * check that the savepoint work was undone, that edits the action opened went back to Browse, and
 * that override cursors were cleared. Other cases check that work stays without a savepoint or
 * after a commit, that an edit open beforehand is kept, and that a close with an unsaveable row is
 * refused. guarded() answers the box through ModalWatch and returns its text.
 */
#include "KitFixture.h"

#include "db/Error.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/GridNavigator.h"
#include "widgets/kit/Guard.h"

#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

using namespace kittest;
using widgets::kit::Guard;

namespace {

class GuardTest : public KitFixture
{
protected:
    // Counts through the context's own transaction, so uncommitted deletes by the action already
    // show in the count.
    int countTrucks() { return otherQuery(QStringLiteral("SELECT COUNT(*) FROM GEN03_CARS")).toInt(); }
    QVariant otherQuery(const QString &sql)
    {
        db::Statement query(context.IBTransaction, sql);
        query.execute();
        // A null QVariant when the query returns no row.
        const QVariant value = query.fetch() ? query.value(0) : QVariant();
        query.close();
        return value;
    }
    // Runs the action under the guard, answering the error box; its text, empty when none showed.
    QString guarded(const std::function<void()> &action, bool savepoint, bool *finished = nullptr)
    {
        QString shown;
        // Each modal must be a QMessageBox. Its text is kept and Ok is clicked, so Guard::run can
        // return.
        ModalWatch box([&shown](QWidget *modal) {
            auto *message = qobject_cast<QMessageBox *>(modal);
            ASSERT_NE(message, nullptr);
            shown = message->text();
            message->button(QMessageBox::Ok)->click();
        });
        // The trucks dataset is the one the guard restores. The savepoint flag passes the context
        // transaction, or null for no savepoint.
        const bool done = Guard::run(window.get(), {&trucks()}, action, savepoint ? &context.IBTransaction : nullptr);
        if (finished)
            *finished = done;
        return shown;
    }
};

TEST_F(GuardTest, FailedActionIsUndoneAndReportedAndTheProgramGoesOn)
{
    ASSERT_NO_FATAL_FAILURE(open(false));
    const int before = countTrucks();
    bool finished = true;
    const QString shown = guarded(
        [this] {
            // Two nested override cursors. The test expects none left afterwards, so the guard
            // clears the whole stack, not just one level.
            QApplication::setOverrideCursor(Qt::WaitCursor);
            QApplication::setOverrideCursor(Qt::WaitCursor);
            // Runs inside the savepoint, so the rollback must undo it.
            db::Statement::executeImmediate(context.IBTransaction,
                                            QStringLiteral("DELETE FROM GEN03_CARS WHERE GEN03_KEY = 1"));
            // An edit opened by the action itself; the guard is expected to cancel it back to
            // Browse.
            trucks().edit();
            trucks().setValue(QStringLiteral("GEN03_CAR_NO"), QStringLiteral("CHANGED"));
            throw db::Error(QStringLiteral("test"), QStringLiteral("Refused by the server"));
        },
        true, &finished);
    EXPECT_FALSE(finished);
    EXPECT_EQ(shown, QStringLiteral("Refused by the server"));
    EXPECT_EQ(trucks().state(), db::DataSet::State::Browse);
    EXPECT_NE(trucks().value(QStringLiteral("GEN03_CAR_NO")).toString(), QStringLiteral("CHANGED"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The delete went back with the savepoint.
    EXPECT_EQ(countTrucks(), before);
}

TEST_F(GuardTest, WithoutASavepointWorkDoneStaysAndAnEditOpenBeforeIsLeftAlone)
{
    ASSERT_NO_FATAL_FAILURE(open(false));
    const int before = countTrucks();
    // This edit is opened before the guard runs, so the failed action must leave it open with the
    // typed value.
    trucks().edit();
    trucks().setValue(QStringLiteral("GEN03_CAR_NO"), QStringLiteral("TYPED"));
    const QString shown = guarded(
        [this] {
            db::Statement::executeImmediate(context.IBTransaction,
                                            QStringLiteral("DELETE FROM GEN03_CARS WHERE GEN03_KEY = 2"));
            // For a std::runtime_error the box shows what() as its text.
            throw std::runtime_error("plain failure");
        },
        false);
    EXPECT_EQ(shown, QStringLiteral("plain failure"));
    // The operator's own edit is not the action's to cancel.
    EXPECT_EQ(trucks().state(), db::DataSet::State::Edit);
    EXPECT_EQ(trucks().value(QStringLiteral("GEN03_CAR_NO")).toString(), QStringLiteral("TYPED"));
    // With no savepoint the delete stays in the transaction; countTrucks sees it here even though
    // it is not committed.
    EXPECT_EQ(countTrucks(), before - 1);
}

TEST_F(GuardTest, CommittedWorkStaysWhenTheSavepointIsGone)
{
    ASSERT_NO_FATAL_FAILURE(open(false));
    const int before = countTrucks();
    bool finished = true;
    const QString shown = guarded(
        [this] {
            db::Statement::executeImmediate(context.IBTransaction,
                                            QStringLiteral("DELETE FROM GEN03_CARS WHERE GEN03_KEY = 3"));
            // The commit makes the delete permanent before the throw, so the failure can no longer
            // undo it.
            context.IBTransaction.commitRetaining();
            throw std::runtime_error("after the commit");
        },
        true, &finished);
    EXPECT_FALSE(finished);
    EXPECT_EQ(shown, QStringLiteral("after the commit"));
    EXPECT_EQ(countTrucks(), before - 1);
    // And a guard after it takes its savepoint as usual.
    EXPECT_TRUE(Guard::run(
        window.get(), {}, [] {}, &context.IBTransaction));
}

TEST_F(GuardTest, WindowWithARowThatCannotBeSavedStaysOpen)
{
    ASSERT_NO_FATAL_FAILURE(open(false));
    QTest::mouseClick(window->TruckGrid->navigator()->button(widgets::GridNavigator::Button::Edit), Qt::LeftButton);
    // Driver 4 breaks the CHK_TRUCK_DRIVER constraint, so the post made on close is refused by the
    // database.
    trucks().setValue(QStringLiteral("GEN04_KEY"), 4);
    QString shown;
    {
        ModalWatch box([&shown](QWidget *modal) {
            shown = qobject_cast<QMessageBox *>(modal)->text();
            qobject_cast<QMessageBox *>(modal)->button(QMessageBox::Ok)->click();
        });
        // Close tries to save the row, shows the refusal, and returns false.
        EXPECT_FALSE(window->close());
    }
    EXPECT_TRUE(shown.contains(QStringLiteral("CHK_TRUCK_DRIVER"))) << shown.toStdString();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(trucks().state(), db::DataSet::State::Edit);
    // A valid driver lets the same close post the row and succeed.
    trucks().setValue(QStringLiteral("GEN04_KEY"), 1);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(trucks().state(), db::DataSet::State::Browse);
}

// Starts a new row, fills it or not, closes the window; the trucks the close added.
class ClosingTest
    : public GuardTest
    , public ::testing::WithParamInterface<bool>
{};

TEST_P(ClosingTest, SavesANewRowOnlyWhenTheOperatorFilledIt)
{
    const bool typed = GetParam();
    ASSERT_NO_FATAL_FAILURE(open(false));
    const int before = countTrucks();
    // Insert from the navigator opens a new row with its defaults.
    QTest::mouseClick(window->TruckGrid->navigator()->button(widgets::GridNavigator::Button::Insert), Qt::LeftButton);
    ASSERT_EQ(trucks().state(), db::DataSet::State::Insert);
    if (typed)
        trucks().setValue(QStringLiteral("GEN03_CAR_NO"), QStringLiteral("CLOSE1"));
    EXPECT_TRUE(window->close());
    EXPECT_EQ(trucks().state(), db::DataSet::State::Browse);
    // One more truck only when a value was typed; an untouched new row is dropped on close.
    EXPECT_EQ(countTrucks(), before + (typed ? 1 : 0));
}

// Runs the test once with false and once with true.
INSTANTIATE_TEST_SUITE_P(DefaultsOnlyOrTyped, ClosingTest, ::testing::Bool());

} // namespace
