/*
 * Drives the grid's cell editors end to end against an embedded test database: an image combo on
 * an integer column, date and time editors, and a calculator editor. Every test follows the
 * fixture's path. SetUp seeds two rows and opens a grid over them, and openEditor makes a cell
 * current, enters edit through the navigator and opens the editor with F2. The test then acts on
 * the editor, and commit closes it with Enter and posts the row. Each result is checked in the
 * data set and again by reading the row back with a separate statement, so a value that only
 * reached the widget fails.
 */
#include "TestDatabase.h"

#include "db/DataSet.h"
#include "db/Statement.h"
#include "widgets/grid/CalcEdit.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/DateTimeEdit.h"
#include "widgets/grid/GridModel.h"
#include "widgets/grid/GridNavigator.h"
#include "widgets/grid/GridTableView.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFrame>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace widgets;

namespace {

// Builds an icon from a solid 16 by 16 pixmap, so a grab of a painted cell can be searched for
// that one fill colour.
QIcon filledIcon(const QColor &color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    return QIcon(pixmap);
}

// Two weighing records, one with a date, a time and a tare, one with none of them,
// edited through a grid with auto-edit off.
class GridEditorsTest : public ::testing::Test
{
protected:
    // Row 1 gets every edited field; row 2 gets only its key and IO, leaving date, time and tare
    // null. commitRetaining commits the seed rows without ending the transaction that the data set
    // and stored() keep using.
    void SetUp() override
    {
        exec("INSERT INTO MAL02_IO_RECORDS (MAL02_KEY, MAL02_IO, MAL02_CR_DATE, MAL02_CR_TIME, MAL02_TARA) "
             "VALUES (1, 1, '2026-03-01', '08:30:00', 1500)");
        exec("INSERT INTO MAL02_IO_RECORDS (MAL02_KEY, MAL02_IO) VALUES (2, 2)");
        db->transaction().commitRetaining();
        query.setSelectSql(QStringLiteral("SELECT MAL02_KEY, MAL02_IO, MAL02_CR_DATE, MAL02_CR_TIME, MAL02_TARA "
                                          "FROM MAL02_IO_RECORDS ORDER BY MAL02_KEY"));
        // Post runs this statement. OLD_MAL02_KEY binds the key the row had when read, and all
        // four editable columns are listed, so whichever column a test changes reaches the table
        // through it.
        query.setModifySql(
            QStringLiteral("UPDATE MAL02_IO_RECORDS SET MAL02_IO = :MAL02_IO, MAL02_CR_DATE = :MAL02_CR_DATE, "
                           "MAL02_CR_TIME = :MAL02_CR_TIME, MAL02_TARA = :MAL02_TARA "
                           "WHERE MAL02_KEY = :OLD_MAL02_KEY"));
        grid = std::make_unique<DataGrid>(DataGrid::ViewKind::Table);
        grid->setDataSet(&query);
        // Auto-edit is off, so openEditor puts the data set into edit explicitly with the
        // navigator's Edit button before opening an editor.
        grid->setAutoEdit(false);
        view = grid->tableView();
        // The key column is read-only, so only the four other columns take editors.
        view->addColumn(QStringLiteral("MAL02_KEY"))->setReadOnly(true);
        GridColumn *io = view->addColumn(QStringLiteral("MAL02_IO"));
        io->setEditorKind(GridColumn::EditorKind::ImageCombo);
        // Stored value 1 shows inIcon with "In" and 2 shows outIcon with "Out"; the first test
        // checks exactly this mapping in the model and on screen.
        io->setImageItems({{1, inIcon, QStringLiteral("In")}, {2, outIcon, QStringLiteral("Out")}});
        view->addColumn(QStringLiteral("MAL02_CR_DATE"))->setEditorKind(GridColumn::EditorKind::Date);
        view->addColumn(QStringLiteral("MAL02_CR_TIME"))->setEditorKind(GridColumn::EditorKind::Time);
        view->addColumn(QStringLiteral("MAL02_TARA"))->setEditorKind(GridColumn::EditorKind::Calc);
        // Five columns of 120 pixels take 600 of the grid's 800, so every tested cell is on screen
        // for grabs and visual rects.
        for (GridColumn *column : view->columns())
            column->setWidth(120);
        query.open();
        grid->resize(800, 300);
        grid->show();
        // Waiting for exposure means visualRect, grabs and key clicks act on a laid-out, painted
        // view.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    }

    void exec(const char *sql) { db::Statement::executeImmediate(db->transaction(), QString::fromLatin1(sql)); }
    // Reads one field straight from the table through the shared transaction, so it sees what Post
    // wrote. The field name and key are pasted into the SQL text, and when no row has the key an
    // invalid QVariant comes back.
    QVariant stored(int key, const char *field)
    {
        db::Statement q(db->transaction(),
                        QStringLiteral("SELECT %1 FROM MAL02_IO_RECORDS WHERE MAL02_KEY = %2")
                            .arg(QString::fromLatin1(field))
                            .arg(key));
        q.execute();
        return q.fetch() ? q.value(0) : QVariant();
    }
    // Maps a data set source row and a field name to the view index that shows them; the model's
    // own row order may differ from the source order.
    QModelIndex cell(int row, const char *field)
    {
        GridModel *model = grid->gridModel();
        return model->indexOfSourceRow(row, model->columnOfField(QString::fromLatin1(field)));
    }
    // Starts editing the row with the navigator and opens the cell's editor with F2.
    template<typename Editor>
    Editor *openEditor(int row, const char *field)
    {
        // The cell is made current first, so the F2 below opens the editor on this cell of the row
        // being edited.
        view->setCurrentIndex(cell(row, field));
        grid->navigator()->press(GridNavigator::Button::Edit);
        // F2 is sent to the view, which needs focus to start editing its current cell.
        view->setFocus();
        QTest::keyClick(view, Qt::Key_F2);
        // Closed editors linger hidden until deleted.
        for (Editor *editor : view->viewport()->findChildren<Editor *>()) {
            if (editor->isVisible())
                return editor;
        }
        // Null when no visible editor of the requested type appeared; every caller asserts against
        // it.
        return nullptr;
    }
    // Enter closes the editor with its value; the navigator posts the row.
    void commit(QWidget *editor)
    {
        QTest::keyClick(editor, Qt::Key_Return);
        // Processing events lets the closing editor hand its value to the model before Post runs.
        QCoreApplication::processEvents();
        grid->navigator()->press(GridNavigator::Button::Post);
        // Post must leave the data set back in Browse, showing the update ran.
        ASSERT_EQ(query.state(), db::DataSet::State::Browse);
    }

    // The cache keys of these two icons let the tests compare the icon the model returns with the
    // one registered for the value.
    const QIcon inIcon = filledIcon(Qt::red);
    const QIcon outIcon = filledIcon(Qt::green);
    // Member order matters: db is built before query, whose initializer takes db's transaction.
    // Destruction runs in reverse, so the grid goes before query and query before db.
    std::unique_ptr<support::TestDatabase> db = support::TestDatabase::embedded();
    db::DataSet query{db->transaction()};
    std::unique_ptr<DataGrid> grid;
    GridTableView *view = nullptr;
};

TEST_F(GridEditorsTest, ImageChoiceShowsTheValuesIconAndWritesTheChosenValue)
{
    GridModel *model = grid->gridModel();
    // Row 0 stores 1 and row 1 stores 2, so each expects the matching icon, caption and fill
    // colour.
    const struct
    {
        int row;
        const QIcon &icon;
        const char *text;
        QColor ink;
    } shown[] = {{0, inIcon, "In", Qt::red}, {1, outIcon, "Out", Qt::green}};
    // One grab of the viewport, taken before any editing, serves both rows.
    const QImage screen = view->viewport()->grab().toImage();
    for (const auto &s : shown) {
        SCOPED_TRACE(s.text);
        const QModelIndex index = cell(s.row, "MAL02_IO");
        EXPECT_EQ(qvariant_cast<QIcon>(model->data(index, Qt::DecorationRole)).cacheKey(), s.icon.cacheKey());
        EXPECT_EQ(model->data(index).toString(), QString::fromLatin1(s.text));
        const QRect rect = view->visualRect(index);
        int inked = 0;
        // Counts pixels along the cell's middle line that exactly equal the icon's fill. Widget
        // coordinates are scaled to the grab's size, which differs on high-DPI screens, and more
        // than 4 hits shows the icon was painted there.
        for (int x = rect.left(); x < rect.right(); ++x)
            inked += screen.pixelColor(x * screen.width() / view->viewport()->width(),
                                       rect.center().y() * screen.height() / view->viewport()->height()) == s.ink;
        EXPECT_GT(inked, 4);
    }

    // Row 0 holds 1, so the combo opens on "In". Down moves to item 1, "Out", whose value 2 must
    // reach the data set and, after commit, the table.
    auto *combo = openEditor<QComboBox>(0, "MAL02_IO");
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), QStringLiteral("In"));
    EXPECT_EQ(combo->itemIcon(1).cacheKey(), outIcon.cacheKey());
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Out"));
    commit(combo);
    EXPECT_EQ(query.value(QStringLiteral("MAL02_IO")).toInt(), 2);
    EXPECT_EQ(stored(1, "MAL02_IO").toInt(), 2);
}

TEST_F(GridEditorsTest, DateAndTimeEditorsTypeClearAndKeepNull)
{
    using Act = std::function<void(DateTimeEdit *)>;
    // The digits fill the editor's sections in order: 15042026 becomes 15 April 2026 and 143005
    // becomes 14:30:05, matching the expected values below.
    const Act typeDigits[] = {
        [](DateTimeEdit *e) { QTest::keyClicks(e, QStringLiteral("15042026")); },
        [](DateTimeEdit *e) { QTest::keyClicks(e, QStringLiteral("143005")); },
    };
    // Select-all then Delete empties the editor's text, which must be stored as null rather than
    // as some default date or time.
    const Act clear = [](DateTimeEdit *e) {
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_Delete);
    };
    const Act nothing = [](DateTimeEdit *) {};
    // Cases run in order on the same two rows, so a later case sees earlier edits. Row 0 starts
    // with a date and a time, row 1 with neither, and startsEmpty must agree with the cell's state
    // when the editor opens.
    const struct
    {
        const char *label;
        int row;
        const char *field;
        bool startsEmpty;
        Act act;
        QVariant expected;
    } cases[] = {
        {"type a date over one", 0, "MAL02_CR_DATE", false, typeDigits[0], QDate(2026, 4, 15)},
        {"type a time into an empty cell", 1, "MAL02_CR_TIME", true, typeDigits[1], QTime(14, 30, 5)},
        {"an empty date left alone stays null", 1, "MAL02_CR_DATE", true, nothing, QVariant()},
        {"clearing a time makes it null", 0, "MAL02_CR_TIME", false, clear, QVariant()},
        {"clearing a date makes it null", 0, "MAL02_CR_DATE", false, clear, QVariant()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        auto *editor = openEditor<DateTimeEdit>(c.row, c.field);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->isNull(), c.startsEmpty);
        EXPECT_EQ(editor->text().trimmed().isEmpty(), c.startsEmpty);
        c.act(editor);
        commit(editor);
        // stored() takes the key, which is the row number plus one in this data.
        const QVariant value = stored(c.row + 1, c.field);
        // A database null may come back as a null or as an invalid QVariant, so either counts;
        // non-null values are compared through their string form.
        EXPECT_EQ(value.isNull() || !value.isValid(), !c.expected.isValid());
        if (c.expected.isValid()) {
            EXPECT_EQ(value.toString(), c.expected.toString());
        }
    }
}

TEST_F(GridEditorsTest, DateIsPickedFromTheCalendar)
{
    auto *editor = openEditor<DateTimeEdit>(1, "MAL02_CR_DATE");
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isNull());
    // F4 opens the calendar popup, which on an empty editor starts at today's date.
    QTest::keyClick(editor, Qt::Key_F4);
    QCalendarWidget *calendar = editor->calendarWidget();
    ASSERT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->selectedDate(), QDate::currentDate());
    // The keys reach the calendar's day table, where its focus is.
    auto *days = calendar->findChild<QAbstractItemView *>();
    ASSERT_NE(days, nullptr);
    // Right moves the selection one day on and Return picks it and closes the popup, so the stored
    // date must be today plus one.
    QTest::keyClick(days, Qt::Key_Right);
    QTest::keyClick(days, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(calendar->isVisible());
    commit(editor);
    EXPECT_EQ(stored(2, "MAL02_CR_DATE").toDate(), QDate::currentDate().addDays(1));
}

TEST_F(GridEditorsTest, CalculatorComputesFromKeysAndPadAndWritesTheResult)
{
    // Finds a pad button by its caption, or returns null when no button shows that text.
    const auto padButton = [](QFrame *pad, const QString &key) {
        for (auto *button : pad->findChildren<QPushButton *>()) {
            if (button->text() == key)
                return button;
        }
        return static_cast<QPushButton *>(nullptr);
    };
    using Act = std::function<void(CalcEdit *)>;
    const struct
    {
        const char *label;
        Act act;
        QVariant expected;
    } cases[] = {
        {"a typed sum and =",
         [](CalcEdit *e) {
             QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
             // Ctrl+A selects the stored 1500, which the typing replaces; the editor itself
             // evaluates 1500+250= to 1750.
             QTest::keyClicks(e, QStringLiteral("1500+250="));
             EXPECT_EQ(e->text(), QStringLiteral("1750"));
         },
         1750.0},
        {"pad buttons clicked",
         [&padButton](CalcEdit *e) {
             // The first tool button found in the editor is taken as the one that opens the pad.
             auto *open = e->findChild<QToolButton *>();
             ASSERT_NE(open, nullptr);
             QTest::mouseClick(open, Qt::LeftButton);
             QFrame *pad = e->calculator();
             ASSERT_NE(pad, nullptr);
             ASSERT_TRUE(pad->isVisible());
             // C clears, then 12 * 3 gives 36. Pressing = also closes the pad, which the null
             // calculator() confirms once events have run.
             for (const char *key : {"C", "1", "2", "*", "3", "="}) {
                 QPushButton *button = padButton(pad, QString::fromLatin1(key));
                 ASSERT_NE(button, nullptr) << key;
                 QTest::mouseClick(button, Qt::LeftButton);
             }
             QCoreApplication::processEvents();
             EXPECT_EQ(e->calculator(), nullptr);
             EXPECT_EQ(e->text(), QStringLiteral("36"));
         },
         36.0},
        {"keys typed on the open pad",
         [](CalcEdit *e) {
             QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClick(e, Qt::Key_Delete);
             QTest::keyClick(e, Qt::Key_F4);
             QFrame *pad = e->calculator();
             ASSERT_NE(pad, nullptr);
             // The text is emptied first, then 7-2.5 typed into the open pad and Return give 4.5
             // and close the pad.
             QTest::keyClicks(pad, QStringLiteral("7-2.5"));
             QTest::keyClick(pad, Qt::Key_Return);
             QCoreApplication::processEvents();
             EXPECT_EQ(e->calculator(), nullptr);
             EXPECT_EQ(e->text(), QStringLiteral("4.5"));
         },
         4.5},
        {"an emptied number is null",
         [](CalcEdit *e) {
             QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClick(e, Qt::Key_Delete);
         },
         QVariant()},
    };
    // Every case edits row 0's tare, so each starts from the previous case's result. The first
    // three replace the whole text, and the last leaves it empty, which must store null.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        auto *editor = openEditor<CalcEdit>(0, "MAL02_TARA");
        ASSERT_NE(editor, nullptr);
        c.act(editor);
        commit(editor);
        const QVariant value = stored(1, "MAL02_TARA");
        if (c.expected.isValid()) {
            EXPECT_DOUBLE_EQ(value.toDouble(), c.expected.toDouble());
        } else {
            EXPECT_TRUE(value.isNull() || !value.isValid());
        }
        // The data set's own value must also be null exactly when the expected value is.
        EXPECT_EQ(query.value(QStringLiteral("MAL02_TARA")).isNull(), !c.expected.isValid());
    }
}

} // namespace
