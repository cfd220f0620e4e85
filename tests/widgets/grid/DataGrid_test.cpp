/*
 * Exercises DataGrid and its table, banded and card views against the company rows. The areas
 * covered are the empty text, fetching as the view scrolls, navigator deletes and their question,
 * multi-row selection, navigator hooks and bookmarks, header and footer menus, the filter row, the
 * header drop-down, grouping, incremental search, Enter navigation, editing in browse and edit
 * state, check-box columns, read-only views, cell buttons, the new item row, layout storage, the
 * filter builder, cell backgrounds and the card view's sizing. Most tests use TableGridFixture;
 * the selection test and CardViewTest build their own grids. Whenever a message box is expected,
 * its answer is registered with whenModalShows before the click that opens it.
 */
#include "CompanyFixture.h"
#include "TableGridFixture.h"

#include "widgets/grid/DataGrid.h"
#include "widgets/grid/FilterBox.h"
#include "widgets/grid/FilterControl.h"
#include "widgets/grid/GridBandedTableView.h"
#include "widgets/grid/GridCardView.h"
#include "widgets/grid/GridDelegate.h"
#include "widgets/grid/GridFooter.h"
#include "widgets/grid/GridHeader.h"
#include "widgets/grid/GridModel.h"
#include "widgets/grid/GridNavigator.h"
#include "widgets/grid/GridTableView.h"
#include "widgets/grid/GridTexts.h"
#include "widgets/grid/HeaderFilterPopup.h"
#include "widgets/grid/TurkceGrid.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace widgets;
using widgetstest::CompanyFixture;
using widgetstest::whenModalShows;

namespace {

class DataGridTest : public widgetstest::TableGridFixture
{};

TEST_F(DataGridTest, EmptyViewShowsTheLocalisedTextOrTheGridsOwn)
{
    // The query is closed before its SELECT changes and then reopened; a negative key matches no
    // row.
    f.query().close();
    f.query().setSelectSql(QStringLiteral("SELECT * FROM CAR01_FIRMALAR WHERE CAR01_KEY < 0"));
    f.query().open();
    EXPECT_EQ(model()->rowCount(), 0);
    // The default empty text comes from the grid texts the fixture installs.
    EXPECT_EQ(view->emptyText(), QStringLiteral("<Няма Записи>"));
    view->setEmptyText(QStringLiteral("<?>"));
    EXPECT_EQ(view->emptyText(), QStringLiteral("<?>"));
    // What the user sees: the empty view is painted with the text.
    const QImage shot = grid->grab().toImage();
    EXPECT_FALSE(shot.isNull());
}

TEST_F(DataGridTest, ALargeTableFetchesOnlyAsFarAsTheViewScrolls)
{
    f.query().close();
    // Inserts keys 10 to 19999 while the query is closed, about twenty thousand rows in all.
    f.exec(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 10; BEGIN WHILE (I < 20000) DO BEGIN "
        "INSERT INTO CAR01_FIRMALAR (CAR01_KEY, CAR01_KOD, CAR01_NAME) VALUES (:I, 'K' || :I, 'N' || :I); "
        "I = I + 1; END END"));
    f.query().open();
    QTest::qWait(300); // the event loop runs as it would on screen
    const int shown = f.query().recordCount();
    // Only part of the rows is fetched, and the model has exactly the fetched rows.
    EXPECT_LT(shown, 1000);
    EXPECT_EQ(model()->rowCount(), shown);

    // Scrolling to the bottom fetches more rows, but stays well short of all of them.
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    QTest::qWait(100);
    EXPECT_GT(f.query().recordCount(), shown);
    EXPECT_LT(f.query().recordCount(), 5000);
    EXPECT_EQ(model()->rowCount(), f.query().recordCount());
}

TEST_F(DataGridTest, NavigatorDeleteAsksTheLocalisedQuestion)
{
    GridNavigator *nav = grid->navigator();
    // Source row 1 is key 2, the row the Yes answer removes below.
    f.query().moveTo(1);
    QString asked;
    // Records the question and answers No, so nothing is deleted yet.
    whenModalShows([&asked](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        asked = box ? box->text() : QString();
        if (box)
            box->button(QMessageBox::No)->click();
    });
    QTest::mouseClick(nav->button(GridNavigator::Button::Delete), Qt::LeftButton);
    EXPECT_EQ(asked, QStringLiteral("Изтрии Запис ?"));
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM CAR01_FIRMALAR").toInt(), 5);

    // This handler casts without checking, so it relies on the next modal being the message box.
    whenModalShows([](QWidget *w) { qobject_cast<QMessageBox *>(w)->button(QMessageBox::Yes)->click(); });
    QTest::mouseClick(nav->button(GridNavigator::Button::Delete), Qt::LeftButton);
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM CAR01_FIRMALAR").toInt(), 4);
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM CAR01_FIRMALAR WHERE CAR01_KEY = 2").toInt(), 0);
    EXPECT_EQ(model()->rowCount(), 4);

    // With the question turned off, Delete removes the first record, key 1, straight away.
    nav->setConfirmDelete(false);
    f.query().first();
    QTest::mouseClick(nav->button(GridNavigator::Button::Delete), Qt::LeftButton);
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM CAR01_FIRMALAR").toInt(), 3);
}

// What the user picks with the mouse and keys is what the navigator's delete asks about
// and removes, in the table and in the banded view.
TEST(DataGridSelectionTest, RowsChosenWithModifiersAreDeletedAfterOneQuestion)
{
    // Grid texts are set once for both passes and reset at the end.
    TurkceGrid();
    for (const DataGrid::ViewKind kind : {DataGrid::ViewKind::Table, DataGrid::ViewKind::BandedTable}) {
        SCOPED_TRACE(int(kind));
        // Each view kind gets a fresh fixture, so the first pass's deletes do not carry into the
        // second.
        CompanyFixture f;
        DataGrid grid(kind);
        grid.setDataSet(&f.query());
        GridTableView *view = grid.tableView();
        for (const char *field : {"CAR01_KEY", "CAR01_NAME"})
            view->addColumn(QString::fromLatin1(field));
        f.query().open();
        grid.resize(600, 300);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        GridModel *model = grid.gridModel();
        auto click = [&](int row, Qt::KeyboardModifiers modifiers) {
            // Column 1 is CAR01_NAME, the second column added.
            const QModelIndex index = model->indexOfSourceRow(row, 1);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, view->visualRect(index).center());
        };
        QString asked;
        auto answer = [&asked](QMessageBox::StandardButton button) {
            whenModalShows([&asked, button](QWidget *w) {
                auto *box = qobject_cast<QMessageBox *>(w);
                asked = box ? box->text() : QString();
                if (box)
                    box->button(button)->click();
            });
        };
        auto remove = [&] {
            QTest::mouseClick(grid.navigator()->button(GridNavigator::Button::Delete), Qt::LeftButton);
        };
        auto keysLeft = [&] {
            return f.scalar("SELECT LIST(CAR01_KEY, ',') FROM (SELECT CAR01_KEY FROM CAR01_FIRMALAR ORDER BY 1)")
                .toString();
        };

        // Without the setting a Ctrl click chooses one row only.
        click(0, {});
        // Without multi-select, the Ctrl click replaces the selection with row 2 alone.
        click(2, Qt::ControlModifier);
        EXPECT_EQ(view->selectedSourceRows(), std::vector<int>({2}));

        view->setMultiSelect(true);
        click(0, {});
        // Shift+Down extends from row 0 to row 1, and the Ctrl click then adds row 3; the current
        // record follows the last click to 3.
        QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
        click(3, Qt::ControlModifier);
        EXPECT_EQ(view->selectedSourceRows(), std::vector<int>({0, 1, 3}));
        EXPECT_EQ(f.query().recNo(), 3);
        answer(QMessageBox::No);
        remove();
        // With more than one row selected, the multi-row question is asked; the No answer keeps
        // all five keys.
        EXPECT_EQ(asked, QStringLiteral("Delete all selected records ?"));
        EXPECT_EQ(keysLeft(), QStringLiteral("1,2,3,4,5"));

        answer(QMessageBox::Yes);
        remove();
        // Rows 0, 1 and 3 were keys 1, 2 and 4, so 3 and 5 are left.
        EXPECT_EQ(keysLeft(), QStringLiteral("3,5"));
        EXPECT_EQ(model->rowCount(), 2);
        EXPECT_EQ(f.query().recordCount(), 2);

        // A Shift click spans rows; a Ctrl click takes the current row out again, leaving one
        // row, the single question, and that row deleted rather than the current one.
        click(0, {});
        click(1, Qt::ShiftModifier);
        // Rows 0 and 1 are now keys 3 and 5.
        EXPECT_EQ(view->selectedSourceRows(), std::vector<int>({0, 1}));
        click(0, Qt::ControlModifier);
        // The Ctrl click on row 0 removes it from the selection, but the record stays current at
        // 0.
        EXPECT_EQ(view->selectedSourceRows(), std::vector<int>({1}));
        EXPECT_EQ(f.query().recNo(), 0);
        answer(QMessageBox::Yes);
        remove();
        // A single selected row brings back the one-record question, and key 5 is deleted rather
        // than the current key 3.
        EXPECT_EQ(asked, QStringLiteral("Изтрии Запис ?"));
        EXPECT_EQ(keysLeft(), QStringLiteral("3"));
        EXPECT_EQ(model->rowCount(), 1);
    }
    GridTexts::reset();
}

TEST_F(DataGridTest, NavigatorButtonsHooksAndBookmarks)
{
    GridNavigator *nav = grid->navigator();
    // Last moves both the data set and the view to row 4.
    nav->press(GridNavigator::Button::Last);
    EXPECT_EQ(f.query().recNo(), 4);
    EXPECT_EQ(view->currentIndex().row(), 4);
    // The bookmark holds row 4; after First and Next, GotoBookmark returns there.
    nav->press(GridNavigator::Button::SetBookmark);
    nav->press(GridNavigator::Button::First);
    nav->press(GridNavigator::Button::Next);
    EXPECT_EQ(f.query().recNo(), 1);
    nav->press(GridNavigator::Button::GotoBookmark);
    EXPECT_EQ(f.query().recNo(), 4);

    int replaced = 0;
    // A handler returning true takes the place of Insert, so it runs and the data set stays in
    // browse.
    nav->setButtonHandler(GridNavigator::Button::Insert, [&replaced] {
        ++replaced;
        return true;
    });
    nav->press(GridNavigator::Button::Insert);
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(f.query().state(), db::DataSet::State::Browse);
    int before = 0;
    // A handler returning false; only its single call is checked.
    nav->setButtonHandler(GridNavigator::Button::Refresh, [&before] {
        ++before;
        return false;
    });
    nav->press(GridNavigator::Button::Refresh);
    EXPECT_EQ(before, 1);

    // Only the listed buttons stay visible.
    nav->setVisibleButtons({GridNavigator::Button::First, GridNavigator::Button::Last});
    EXPECT_TRUE(nav->isButtonVisible(GridNavigator::Button::First));
    EXPECT_FALSE(nav->isButtonVisible(GridNavigator::Button::Delete));
}

TEST_F(DataGridTest, HeaderMenuAndFooterMenuOfferTheLocalisedTexts)
{
    // Quick customization lets the header menu open.
    view->setQuickCustomization(true);
    QStringList header;
    whenModalShows(
        [&header](QWidget *w) {
            // Collects every action text except separators, then closes the menu so the call
            // returns.
            for (QAction *a : w->actions())
                if (!a->isSeparator())
                    header << a->text();
            qobject_cast<QMenu *>(w)->close();
        },
        true);
    // Opens the menu for model column 2.
    view->showHeaderMenu(2, view->mapToGlobal(QPoint(10, 10)));
    for (const char *text : {"Sort Ascending", "Azalan Sıralama", "Clear Sorting", "Group By This Field",
                             "Group By Box", "Alignment", "Изтри Реда", "Селектор Полета", "Колони",
                             "Наи добра Големина", "En Uygun Büyüklük(Bütün Sutunlar)", "Заглавие", "Заглавна Група "})
        EXPECT_TRUE(header.contains(QString::fromUtf8(text))) << text;

    QMenu menu;
    GridColumn *value = view->column(QStringLiteral("CAR01_VALUE1"));
    // Fills the footer menu for the value column; the expected texts list six actions.
    grid->footer()->fillMenu(&menu, value);
    QStringList footer;
    for (QAction *a : menu.actions())
        footer << a->text();
    EXPECT_EQ(footer, QStringList({"Збор", "Mинимум", "Mаксимум", "Бр.", "Средно", "Yok"}));
    // The four non-blank values 5, 10.5, 20 and 30 add up to 65.5, shown in the locale's format
    // with two decimals.
    const QString sum = QLocale().toString(65.5, 'f', 2);
    const struct
    {
        int action;
        QString text;
    } sums[] = {{0, sum}, {1, "5"}, {2, "30"}, {3, "5"}, {5, ""}};
    for (const auto &s : sums) {
        menu.actions().at(s.action)->trigger();
        EXPECT_EQ(grid->footer()->summaryText(value), s.text) << s.action;
    }
}

TEST_F(DataGridTest, FooterSummariesFollowTheFilter)
{
    GridColumn *value = view->column(QStringLiteral("CAR01_VALUE1"));
    view->setFooterVisible(true);
    EXPECT_TRUE(grid->footer()->isVisible());
    value->setSummary(GridColumn::SummaryKind::Sum);
    EXPECT_EQ(grid->footer()->summaryText(value), QLocale().toString(65.5, 'f', 2));
    // The blank value is left out, so 65.5 is divided by 4, not by 5.
    value->setSummary(GridColumn::SummaryKind::Average); // the blank value does not count
    EXPECT_EQ(grid->footer()->summaryText(value), QLocale().toString(65.5 / 4, 'f', 2));
    value->setSummary(GridColumn::SummaryKind::Max);
    EXPECT_EQ(grid->footer()->summaryText(value), QStringLiteral("30"));
    value->setSummary(GridColumn::SummaryKind::Count);
    // Count follows the filter: "alfa" leaves Alfa Trans and Alfa Metal, so the count is 2.
    view->setFilterRowText(view->column(QStringLiteral("CAR01_NAME")), QStringLiteral("alfa"));
    EXPECT_EQ(grid->footer()->summaryText(value), QStringLiteral("2"));
}

TEST_F(DataGridTest, TypingInTheFilterRowFiltersThatColumn)
{
    view->setFilterRowVisible(true, QStringLiteral("<?>"));
    QLineEdit *edit = view->gridHeader()->filterEditor(model()->columnOfField(QStringLiteral("CAR01_NAME")));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->placeholderText(), QStringLiteral("<?>"));
    EXPECT_TRUE(edit->isVisible());
    // The typed prefix becomes a LIKE with a trailing %. The SQL keeps the typed case, while the
    // shown rows match names that start with "Alfa".
    QTest::keyClicks(edit, QStringLiteral("alf"));
    EXPECT_EQ(shownColumn("CAR01_NAME"), QStringList({"Alfa Trans", "Alfa Metal"}));
    EXPECT_EQ(view->filterCriteria().toSql(), QStringLiteral("CAR01_NAME LIKE 'alf%'"));
    // The keys are appended, so the filter text becomes "alfa m".
    QTest::keyClicks(edit, QStringLiteral("a m"));
    EXPECT_EQ(shownColumn("CAR01_NAME"), QStringList({"Alfa Metal"}));
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("%'%"));
    EXPECT_EQ(shownColumn("CAR01_NAME"), QStringList({"O'Brien Ltd"}));
    // The typed % stays a wildcard, and the quote is doubled inside the SQL literal.
    EXPECT_EQ(view->filterCriteria().toSql(), QStringLiteral("CAR01_NAME LIKE '%''%'"));
    view->clearFilter();
    EXPECT_EQ(model()->rowCount(), 5);
    // Clearing the filter also empties the editor.
    EXPECT_TRUE(edit->text().isEmpty());
}

TEST_F(DataGridTest, HeaderDropDownListsDistinctValuesAndAppliesSeveral)
{
    view->setHeaderFiltering(true);
    // Model column of CAR01_AKTIV.
    const int kod = model()->columnOfField(QStringLiteral("CAR01_AKTIV"));
    HeaderFilterPopup popup(model()->distinctValues(kod), view->column(QStringLiteral("CAR01_AKTIV")), view);
    QStringList texts;
    for (int i = 0; i < popup.list()->count(); ++i)
        texts << popup.list()->item(i)->text();
    // Four fixed entries come first, then the distinct values N and Y, so item 4 is N.
    EXPECT_EQ(texts, QStringList({"Всчки", "Специален.", "(Неизползувано)", "(Използувано)", "N", "Y"}));
    EXPECT_EQ(popup.applyButton()->text(), QStringLiteral("Да"));
    GridColumn *aktiv = view->column(QStringLiteral("CAR01_AKTIV"));
    QObject::connect(&popup, &HeaderFilterPopup::filterChosen, view,
                     [this, aktiv](const core::filter::FilterNode &node) { view->setColumnFilter(aktiv, node); });
    popup.list()->item(4)->setCheckState(Qt::Checked);
    popup.applyButton()->click();
    // Checking N and applying leaves only the inactive company.
    EXPECT_EQ(shownColumn("CAR01_NAME"), QStringList({"Alfa Metal"}));

    // Twenty-five distinct values: the list shows at most twenty at once.
    QVariantList many;
    // Builds V00 to V24, zero-padded to two digits.
    for (int i = 0; i < 25; ++i)
        many << QStringLiteral("V%1").arg(i, 2, 10, QLatin1Char('0'));
    HeaderFilterPopup big(many, aktiv, view);
    big.show();
    const int rowHeight = big.list()->visualItemRect(big.list()->item(0)).height();
    // The list viewport holds between kVisibleItems - 1 rows and kVisibleItems rows plus 2 pixels.
    EXPECT_LE(big.list()->viewport()->height(), rowHeight * HeaderFilterPopup::kVisibleItems + 2);
    EXPECT_GE(big.list()->viewport()->height(), rowHeight * (HeaderFilterPopup::kVisibleItems - 1));
    QStringList chosen;
    QObject::connect(&big, &HeaderFilterPopup::filterChosen, [&chosen](const core::filter::FilterNode &node) {
        for (const QVariant &v : node.values)
            chosen << v.toString();
        EXPECT_EQ(node.op, core::filter::FilterOperator::In);
    });
    // kFirstValueRow skips the fixed entries, so offsets 3 and 7 are V03 and V07, sent as one In
    // filter.
    big.list()->item(HeaderFilterPopup::kFirstValueRow + 3)->setCheckState(Qt::Checked);
    big.list()->item(HeaderFilterPopup::kFirstValueRow + 7)->setCheckState(Qt::Checked);
    big.applyButton()->click();
    EXPECT_EQ(chosen, QStringList({"V03", "V07"}));
}

TEST_F(DataGridTest, GroupingByColumnsExpandsAllGroups)
{
    view->setGroupedBy({QStringLiteral("CAR01_AKTIV")});
    // There are two groups, N with one company and Y with four, and both start expanded.
    ASSERT_EQ(model()->rowCount(), 2);
    const QModelIndex n = model()->index(0, 0);
    const QModelIndex y = model()->index(1, 0);
    EXPECT_TRUE(model()->isGroupRow(n));
    EXPECT_EQ(model()->rowCount(n), 1);
    EXPECT_EQ(model()->rowCount(y), 4);
    EXPECT_TRUE(view->isExpanded(n));
    EXPECT_TRUE(view->isExpanded(y));
    EXPECT_EQ(model()->data(n).toString(), QStringLiteral("CAR01_AKTIV : N"));

    view->setGroupedBy({QStringLiteral("CAR01_AKTIV"), QStringLiteral("CAR01_VALUE1")});
    // Nested grouping splits group Y into four value subgroups, and these are expanded too.
    EXPECT_EQ(model()->rowCount(model()->index(1, 0)), 4); // Y: blank, 5, 10.5, 20
    EXPECT_TRUE(view->isExpanded(model()->index(0, 0, model()->index(1, 0))));
    view->column(QStringLiteral("CAR01_AKTIV"))->setVisible(false);
    // Hiding the grouped column hides its header section but keeps the grouping.
    EXPECT_TRUE(view->header()->isSectionHidden(model()->columnOfField(QStringLiteral("CAR01_AKTIV"))));
    EXPECT_EQ(model()->rowCount(), 2);

    // Clicking a data row under a group moves the data set's cursor there.
    const QModelIndex gamma = cell(3, "CAR01_NAME");
    ASSERT_TRUE(gamma.isValid());
    view->scrollTo(gamma);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(gamma).center());
    EXPECT_EQ(f.query().recNo(), 3);
    view->ungroup(view->column(QStringLiteral("CAR01_VALUE1")));
    view->ungroup(view->column(QStringLiteral("CAR01_AKTIV")));
    // Removing both groupings returns the five flat rows.
    EXPECT_EQ(model()->rowCount(), 5);
}

TEST_F(DataGridTest, GroupsMadeWhileHiddenAreAllExpandedWhenTheGridShows)
{
    grid->hide();
    // Groups and the current record are set while the grid is hidden.
    view->setGroupedBy({QStringLiteral("CAR01_AKTIV"), QStringLiteral("CAR01_VALUE1")});
    f.query().moveTo(3);
    grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    ASSERT_EQ(model()->rowCount(), 2);
    for (int g = 0; g < model()->rowCount(); ++g) {
        const QModelIndex group = model()->index(g, 0);
        EXPECT_TRUE(view->isExpanded(group));
        for (int sub = 0; sub < model()->rowCount(group); ++sub)
            EXPECT_TRUE(view->isExpanded(model()->index(sub, 0, group)));
    }
    // Once shown, the view marks the same source row 3 that was made current while hidden.
    EXPECT_EQ(model()->sourceRow(view->currentIndex()), 3);
}

TEST_F(DataGridTest, IncrementalSearchMovesToTheFirstMatchInTheFocusedColumn)
{
    view->setIncrementalSearch(true);
    // In a read-only view, typed letters cannot start an edit.
    view->setReadOnly(true);
    view->setFocus();
    view->setCurrentIndex(cell(0, "CAR01_NAME"));
    // "ga" matches Gamma in the name column.
    QTest::keyClicks(view, QStringLiteral("ga"));
    EXPECT_EQ(f.query().recNo(), 3);
    EXPECT_EQ(f.query().value(QStringLiteral("CAR01_NAME")).toString(), QStringLiteral("Gamma"));
    // Waiting longer than the keyboard input interval makes the next keys start a new search
    // instead of extending "ga".
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    // A quote in the search text still finds O'Brien Ltd at row 4.
    QTest::keyClicks(view, QStringLiteral("o'"));
    EXPECT_EQ(f.query().recNo(), 4);
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    view->setCurrentIndex(cell(0, "CAR01_KOD"));
    // The search follows the focused column: "cr3" is matched against CAR01_KOD and lands on
    // record 2.
    QTest::keyClicks(view, QStringLiteral("cr3"));
    EXPECT_EQ(f.query().recNo(), 2);
}

TEST_F(DataGridTest, EnterMovesToTheNextCellAndOnToTheNextRow)
{
    view->setEnterMovesToNextCell(true);
    view->setReadOnly(true);
    view->setFocus();
    view->setCurrentIndex(cell(0, "CAR01_AKTIV"));
    QTest::keyClick(view, Qt::Key_Return);
    // From CAR01_AKTIV, Enter moves to CAR01_VALUE1, the last column.
    EXPECT_EQ(view->currentIndex(), cell(0, "CAR01_VALUE1"));
    QTest::keyClick(view, Qt::Key_Return);
    // From the last column, Enter wraps to the next row's first column, and the data set follows
    // to record 1.
    EXPECT_EQ(view->currentIndex(), cell(1, "CAR01_KEY"));
    EXPECT_EQ(f.query().recNo(), 1);
}

TEST_F(DataGridTest, WithAutoEditOffTypingChangesOnlyARowInEditState)
{
    grid->setAutoEdit(false);
    view->setFocus();
    const QModelIndex name = cell(1, "CAR01_NAME");
    view->setCurrentIndex(name);
    // With auto-edit off, typing in browse state neither edits the row nor changes the shown
    // value.
    QTest::keyClicks(view, QStringLiteral("Zeta"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(f.query().state(), db::DataSet::State::Browse);
    EXPECT_EQ(model()->data(name).toString(), QStringLiteral("Beta Stroy"));

    grid->navigator()->press(GridNavigator::Button::Edit);
    ASSERT_EQ(f.query().state(), db::DataSet::State::Edit);
    view->setFocus();
    // Only after Edit does F2 open an editor; selectAll makes the typing replace the old name.
    QTest::keyClick(view, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Zeta"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the editor commits after its key
    grid->navigator()->press(GridNavigator::Button::Post);
    EXPECT_EQ(f.scalar("SELECT CAR01_NAME FROM CAR01_FIRMALAR WHERE CAR01_KEY = 2").toString(), QStringLiteral("Zeta"));
}

TEST_F(DataGridTest, CheckBoxColumnWritesItsCheckedAndUncheckedValues)
{
    grid->setAutoEdit(false);
    GridColumn *aktiv = view->column(QStringLiteral("CAR01_AKTIV"));
    // Maps checked to "Y" and unchecked to "N"; record 0 holds Y, so its box starts checked.
    aktiv->setCheckValues(QStringLiteral("Y"), QStringLiteral("N"));
    const QModelIndex box = cell(0, "CAR01_AKTIV");
    EXPECT_EQ(model()->data(box, Qt::CheckStateRole).toInt(), Qt::Checked);
    view->setCurrentIndex(box);
    // In browse state with auto-edit off, the click changes nothing.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(box).center());
    EXPECT_EQ(f.query().value(QStringLiteral("CAR01_AKTIV")).toString(), QStringLiteral("Y")); // browse: unchanged
    grid->navigator()->press(GridNavigator::Button::Edit);
    // In edit state the click unchecks the box and writes "N", which Post then stores.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(box).center());
    EXPECT_EQ(f.query().value(QStringLiteral("CAR01_AKTIV")).toString(), QStringLiteral("N"));
    grid->navigator()->press(GridNavigator::Button::Post);
    EXPECT_EQ(f.scalar("SELECT CAR01_AKTIV FROM CAR01_FIRMALAR WHERE CAR01_KEY = 1").toString(), QStringLiteral("N"));
}

TEST_F(DataGridTest, AReadOnlyViewTakesNoValueFromClicksOrKeys)
{
    view->setReadOnly(true);
    view->column(QStringLiteral("CAR01_AKTIV"))->setCheckValues(QStringLiteral("Y"), QStringLiteral("N"));
    const QModelIndex box = cell(0, "CAR01_AKTIV");
    view->setFocus();
    view->setCurrentIndex(box);
    // None of the click, Space, typing or F2 may change a value or leave browse state.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(box).center());
    QTest::keyClick(view, Qt::Key_Space);
    view->setCurrentIndex(cell(0, "CAR01_NAME"));
    QTest::keyClicks(view, QStringLiteral("Zeta"));
    QTest::keyClick(view, Qt::Key_F2);
    EXPECT_EQ(f.query().state(), db::DataSet::State::Browse);
    EXPECT_EQ(f.query().value(QStringLiteral("CAR01_AKTIV")).toString(), QStringLiteral("Y"));
    EXPECT_EQ(f.query().value(QStringLiteral("CAR01_NAME")).toString(), QStringLiteral("Alfa Trans"));
}

TEST_F(DataGridTest, CellButtonsReachTheWindowByMouseAndKey)
{
    GridColumn *name = view->column(QStringLiteral("CAR01_NAME"));
    // The Question button has index 0 and the Plus button index 1.
    name->setButtons({{GridColumn::ButtonKind::Question}, {GridColumn::ButtonKind::Plus}});
    QList<QPair<QString, int>> pressed;
    QObject::connect(grid.get(), &DataGrid::buttonClicked, [&pressed](GridColumn *column, int button) {
        pressed.append({column->fieldName(), button});
    });
    const QModelIndex index = cell(2, "CAR01_NAME");
    const QList<QRect> rects = view->gridDelegate()->buttonRects(view->visualRect(index), name);
    ASSERT_EQ(rects.size(), 2);
    // Clicking the second button rectangle reports button 1 and moves the data set to row 2.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rects[1].center());
    view->setFocus();
    // F4 reports button 0; after setButtonKey, F2 does the same.
    QTest::keyClick(view, Qt::Key_F4);
    name->setButtonKey(Qt::Key_F2);
    QTest::keyClick(view, Qt::Key_F2);
    EXPECT_EQ(pressed, (QList<QPair<QString, int>>{{"CAR01_NAME", 1}, {"CAR01_NAME", 0}, {"CAR01_NAME", 0}}));
    EXPECT_EQ(f.query().recNo(), 2);
}

TEST_F(DataGridTest, NewItemRowStartsARowWithWhatWasTyped)
{
    grid->setAutoEdit(false);
    // The key column is read-only, so the value it gets on insert is not typed over.
    view->column(QStringLiteral("CAR01_KEY"))->setReadOnly(true);
    view->setNewItemRowVisible(true, QStringLiteral("(+)"));
    QLineEdit *newRow = view->gridHeader()->newRowEditor();
    EXPECT_TRUE(newRow->isVisible());
    EXPECT_EQ(newRow->placeholderText(), QStringLiteral("(+)"));
    // The current column decides which cell of the new row receives the typed text.
    view->setCurrentIndex(cell(0, "CAR01_KOD"));
    newRow->setFocus();
    // The first typed letter starts Insert and moves into an editor on the new source row 5, with
    // "N" already in it.
    QTest::keyClicks(newRow, QStringLiteral("N"));
    ASSERT_EQ(f.query().state(), db::DataSet::State::Insert);
    EXPECT_EQ(f.query().value(QStringLiteral("CAR01_KEY")).toInt(), 101);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(view->currentIndex(), cell(5, "CAR01_KOD"));
    EXPECT_EQ(editor->text(), QStringLiteral("N"));
    // "ew" completes the text to "New"; Return commits it and Post stores it under key 101.
    QTest::keyClicks(editor, QStringLiteral("ew"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    grid->navigator()->press(GridNavigator::Button::Post);
    EXPECT_EQ(f.scalar("SELECT CAR01_KOD FROM CAR01_FIRMALAR WHERE CAR01_KEY = 101").toString(), QStringLiteral("New"));
    EXPECT_EQ(model()->rowCount(), 6);
}

TEST_F(DataGridTest, LayoutIsStoredAndRestoredUnderAKey)
{
    QTemporaryDir dir;
    // Points user-scope INI settings at the temporary directory, so the layout is written there.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Velmor"));
    QHeaderView *header = view->header();
    // Moves logical section 2 to the front and sets section 1 to 177 pixels wide.
    header->moveSection(header->visualIndex(2), 0);
    header->resizeSection(1, 177);
    view->column(QStringLiteral("CAR01_AKTIV"))->setVisible(false);
    view->sortBy(view->column(QStringLiteral("CAR01_NAME")), Qt::DescendingOrder);
    view->storeLayout(settings, QStringLiteral("KIO1"));

    // Built without a view kind; its tableView() is what receives the layout.
    DataGrid other;
    other.setDataSet(&f.query());
    GridTableView *copy = other.tableView();
    for (const char *field : {"CAR01_KEY", "CAR01_KOD", "CAR01_NAME", "CAR01_AKTIV", "CAR01_VALUE1"})
        copy->addColumn(QString::fromLatin1(field));
    f.query().refresh();
    copy->restoreLayout(settings, QStringLiteral("KIO1"));
    // Section order, width, hidden column and descending sort all come back under the key "KIO1".
    EXPECT_EQ(copy->header()->logicalIndex(0), 2);
    EXPECT_EQ(copy->header()->sectionSize(1), 177);
    EXPECT_FALSE(copy->column(QStringLiteral("CAR01_AKTIV"))->isVisible());
    EXPECT_TRUE(copy->header()->isSectionHidden(3));
    QStringList names;
    for (int row : other.gridModel()->sourceRowsInOrder())
        names << f.query().valueAt(row, f.query().fieldIndex(QStringLiteral("CAR01_NAME"))).toString();
    EXPECT_EQ(names, QStringList({"O'Brien Ltd", "Gamma", "Beta Stroy", "Alfa Trans", "Alfa Metal"}));
}

TEST_F(DataGridTest, FilterBuilderRendersSqlAndCaption)
{
    FilterControl control({{"CAR01_NAME", "Company"}, {"CAR01_VALUE1", "Value"}});
    QTreeWidgetItem *first = control.addCondition();
    // No item is current, so the first condition goes at the top level.
    control.setCondition(first, "CAR01_NAME", core::filter::FilterOperator::Like, "A%");
    // Clearing the current item puts the group at the top level too.
    control.tree()->setCurrentItem(nullptr);
    QTreeWidgetItem *group = control.addGroup();
    control.setLink(group, core::filter::FilterLink::Or);
    QTreeWidgetItem *a = control.addCondition();
    control.setCondition(a, "CAR01_VALUE1", core::filter::FilterOperator::Between, "10", "20");
    // With the group current, the next condition goes inside it and joins by Or.
    control.tree()->setCurrentItem(group);
    QTreeWidgetItem *b = control.addCondition();
    control.setCondition(b, "CAR01_VALUE1", core::filter::FilterOperator::Blank, QString());
    const auto criteria = control.criteria();
    EXPECT_EQ(criteria.toSql(), "CAR01_NAME LIKE 'A%' AND (CAR01_VALUE1 BETWEEN 10 AND 20 OR CAR01_VALUE1 IS NULL)");
    EXPECT_EQ(criteria.toCaption(), "Company LIKE 'A%' AND (Value BETWEEN 10 AND 20 OR Value IS NULL)");
    view->setCustomFilter(criteria);
    // Only Alfa Trans both starts with A and has a value that is between 10 and 20 or blank.
    EXPECT_EQ(shownColumn("CAR01_NAME"), QStringList({"Alfa Trans"}));
    grid->setFilterBoxVisible(true);
    EXPECT_TRUE(grid->filterBox()->isVisible());
    // The filter box shows the criteria in the localised grid texts and hides again when the
    // filter is cleared.
    EXPECT_EQ(grid->filterBox()->text()->text(),
              QStringLiteral("Company Като 'A%' И (Value Мечжду 10, 20 Или Value Неизползувано)"));
    view->clearFilter();
    EXPECT_FALSE(grid->filterBox()->isVisible());

    FilterControl reloaded({{"CAR01_NAME", "Company"}, {"CAR01_VALUE1", "Value"}});
    core::filter::FilterCriteria stream;
    // A save and load round trip must give back the same SQL.
    ASSERT_TRUE(stream.load(criteria.save()));
    reloaded.setCriteria(stream);
    EXPECT_EQ(reloaded.criteria().toSql(), criteria.toSql());
    control.clearAll();
    EXPECT_TRUE(control.criteria().isEmpty());
}

TEST_F(DataGridTest, CustomCellBackground)
{
    view->setCellBackground([](int sourceRow, const GridColumn *column) {
        return sourceRow == 1 && column->fieldName() == "CAR01_KOD" ? QBrush(Qt::green) : QBrush();
    });
    // Row 4 is made current, presumably so the selection highlight does not cover rows 1 and 2
    // being sampled.
    view->setCurrentIndex(cell(4, "CAR01_KEY"));
    const QImage shot = view->viewport()->grab().toImage();
    const QRect green = view->visualRect(cell(1, "CAR01_KOD"));
    const QRect plain = view->visualRect(cell(2, "CAR01_KOD"));
    // Samples 2 pixels inside the left edge, at the vertical centre of each cell.
    EXPECT_EQ(shot.pixelColor(green.left() + 2, green.center().y()), QColor(Qt::green));
    EXPECT_NE(shot.pixelColor(plain.left() + 2, plain.center().y()), QColor(Qt::green));
}

TEST_F(DataGridTest, BandedViewAndCaptionsShowOnScreen)
{
    DataGrid banded(DataGrid::ViewKind::BandedTable);
    banded.setDataSet(&f.query());
    GridBandedTableView *b = banded.bandedTableView();
    ASSERT_NE(b, nullptr);
    b->addBand(QStringLiteral("Company"));
    b->addBand(QStringLiteral("Values"));
    // The second argument is the band index: code and name go in the first band, the value in the
    // second.
    b->addBandColumn(QStringLiteral("CAR01_KOD"), 0);
    b->addBandColumn(QStringLiteral("CAR01_NAME"), 0);
    b->addBandColumn(QStringLiteral("CAR01_VALUE1"), 1);
    b->setFilterRowVisible(true, QStringLiteral("<?>"));
    b->setGroupByBoxVisible(true);
    banded.resize(600, 300);
    banded.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&banded));
    EXPECT_EQ(b->bands(), QStringList({"Company", "Values"}));
    // Attached to a data set that was already open, the grid still shows its rows.
    EXPECT_EQ(banded.gridModel()->rowCount(), 5);
    // The banded header, with its band row, must be taller than the plain table's.
    EXPECT_GT(b->gridHeader()->sizeHint().height(), view->gridHeader()->sizeHint().height());
    // When the environment variable is set, a screenshot is saved to the path it names.
    const QString out = qEnvironmentVariable("VELMOR_GRID_SHOT");
    if (!out.isEmpty())
        banded.grab().save(out);
}

class CardViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid = std::make_unique<DataGrid>(DataGrid::ViewKind::Card);
        grid->setDataSet(&f.query());
        grid->setAutoEdit(false);
        card = grid->cardView();
        for (const char *field : {"CAR01_KEY", "CAR01_NAME", "CAR01_KOD", "CAR01_AKTIV"})
            card->addRow(QString::fromLatin1(field));
        // The card grid shows only key 2, Beta Stroy.
        f.query().setSelectSql(QStringLiteral("SELECT * FROM CAR01_FIRMALAR WHERE CAR01_KEY = 2"));
        f.query().open();
        card->setCardWidth(400);
        grid->resize(500, 300);
        grid->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    }

    CompanyFixture f;
    std::unique_ptr<DataGrid> grid;
    GridCardView *card = nullptr;
};

TEST_F(CardViewTest, RowsMoveHideAndKeepTheirLayout)
{
    GridColumn *kod = card->row(QStringLiteral("CAR01_KOD"));
    GridColumn *key = card->row(QStringLiteral("CAR01_KEY"));
    // Dragging the CAR01_KOD caption onto the CAR01_KEY caption moves CAR01_KOD first.
    QTest::mousePress(card->viewport(), Qt::LeftButton, {}, card->captionRect(0, kod).center());
    QTest::mouseRelease(card->viewport(), Qt::LeftButton, {}, card->captionRect(0, key).center());
    EXPECT_EQ(card->rows().first(), kod);
    card->row(QStringLiteral("CAR01_AKTIV"))->setVisible(false);
    // A hidden row has no value rectangle.
    EXPECT_TRUE(card->valueRect(0, card->row(QStringLiteral("CAR01_AKTIV"))).isNull());

    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("layout.ini")), QSettings::IniFormat);
    card->storeLayout(settings, QStringLiteral("KK1"));
    DataGrid other(DataGrid::ViewKind::Card);
    for (const char *field : {"CAR01_KEY", "CAR01_NAME", "CAR01_KOD", "CAR01_AKTIV"})
        other.cardView()->addRow(QString::fromLatin1(field));
    other.cardView()->restoreLayout(settings, QStringLiteral("KK1"));
    QStringList order;
    for (GridColumn *row : other.cardView()->rows())
        order << row->fieldName() + (row->isVisible() ? "" : "-");
    // A trailing "-" marks a hidden row; order and visibility come back in a grid with no data
    // set.
    EXPECT_EQ(order, QStringList({"CAR01_KOD", "CAR01_KEY", "CAR01_NAME", "CAR01_AKTIV-"}));
}

TEST_F(CardViewTest, ACardNarrowsToItsViewAndScrollsOnlyBelowAReadableValue)
{
    // With a 700-pixel card and a 140-pixel caption, a value is at most 560 pixels wide.
    card->setCardWidth(700);
    card->setCaptionWidth(140);
    // The navigator's buttons would keep the grid wider than the narrowest case.
    grid->navigator()->hide();
    GridColumn *name = card->row(QStringLiteral("CAR01_NAME"));
    const struct
    {
        int width;
        bool valueInSight;
    } cases[] = {{900, true}, {420, true}, {200, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        grid->resize(c.width, 300);
        QCoreApplication::processEvents();
        const QRect value = card->valueRect(0, name);
        ASSERT_EQ(grid->width(), c.width);
        EXPECT_EQ(value.right() < card->viewport()->width(), c.valueInSight);
        EXPECT_EQ(card->horizontalScrollBar()->maximum() > 0, !c.valueInSight);
        EXPECT_LE(value.width(), 700 - 140);
    }
}

TEST_F(CardViewTest, TypingEditsOnlyInEditStateAndF4PressesTheRowsButton)
{
    GridColumn *name = card->row(QStringLiteral("CAR01_NAME"));
    name->setButtons({{GridColumn::ButtonKind::Ellipsis}});
    int pressed = 0;
    QObject::connect(grid.get(), &DataGrid::buttonClicked, [&pressed](GridColumn *row, int button) {
        if (row->fieldName() == "CAR01_NAME" && button == 0)
            ++pressed;
    });
    card->setFocus();
    card->setCurrentRow(name);
    // In browse state F4 presses the current row's first button, and typed text opens no editor.
    QTest::keyClick(card, Qt::Key_F4);
    EXPECT_EQ(pressed, 1);
    QTest::keyClicks(card, QStringLiteral("X"));
    EXPECT_EQ(card->editor(), nullptr);
    EXPECT_EQ(f.query().state(), db::DataSet::State::Browse);

    f.query().edit();
    card->setCurrentRow(card->row(QStringLiteral("CAR01_KOD")));
    // After edit(), typing "K" opens an editor that starts with it; "9" and Return give K9.
    QTest::keyClicks(card, QStringLiteral("K"));
    ASSERT_NE(card->editor(), nullptr);
    auto *line = qobject_cast<QLineEdit *>(card->editor());
    ASSERT_NE(line, nullptr);
    QTest::keyClicks(line, QStringLiteral("9"));
    QTest::keyClick(line, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.query().value(QStringLiteral("CAR01_KOD")).toString(), QStringLiteral("K9"));
    f.query().post();
    EXPECT_EQ(f.scalar("SELECT CAR01_KOD FROM CAR01_FIRMALAR WHERE CAR01_KEY = 2").toString(), QStringLiteral("K9"));
}

TEST_F(CardViewTest, AReadOnlyCardTakesNoCheckBoxClick)
{
    GridColumn *aktiv = card->row(QStringLiteral("CAR01_AKTIV"));
    aktiv->setCheckValues(QStringLiteral("Y"), QStringLiteral("N"));
    // Auto-edit is on, but the read-only card still stays in browse on a click.
    grid->setAutoEdit(true);
    card->setReadOnly(true);
    QTest::mouseClick(card->viewport(), Qt::LeftButton, {}, card->valueRect(0, aktiv).center());
    EXPECT_EQ(f.query().state(), db::DataSet::State::Browse);
    f.query().edit();
    // Even in edit state the read-only card keeps Y.
    QTest::mouseClick(card->viewport(), Qt::LeftButton, {}, card->valueRect(0, aktiv).center());
    EXPECT_EQ(f.query().value(QStringLiteral("CAR01_AKTIV")).toString(), QStringLiteral("Y"));

    card->setReadOnly(false);
    // Once writable, the click unchecks the box and writes N.
    QTest::mouseClick(card->viewport(), Qt::LeftButton, {}, card->valueRect(0, aktiv).center());
    EXPECT_EQ(f.query().value(QStringLiteral("CAR01_AKTIV")).toString(), QStringLiteral("N"));
}

TEST_F(CardViewTest, AStationThatIsNotThereShowsTheEmptyText)
{
    f.query().close();
    f.query().setSelectSql(QStringLiteral("SELECT * FROM CAR01_FIRMALAR WHERE CAR01_KEY = 999"));
    f.query().open();
    card->setEmptyText(QStringLiteral("<?>"));
    EXPECT_EQ(grid->gridModel()->rowCount(), 0);
    EXPECT_EQ(card->emptyText(), QStringLiteral("<?>"));
    // With no record there is no current card, so the index is -1.
    EXPECT_EQ(card->currentCard(), -1);
}

} // namespace
