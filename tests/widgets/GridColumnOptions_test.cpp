/*
 * Tests column options of the data grid one at a time, each through the keys, clicks, menus or
 * model calls an operator or a paste would use, on a grid over the five-company table. Where an
 * edit is involved, the stored result is read back by SQL. The last test builds its own banded
 * grid over a CompanyFixture and checks that clicking a band is reported as a signal without
 * sorting.
 */
#include "TableGridFixture.h"

#include "widgets/grid/ButtonEdit.h"
#include "widgets/grid/GridBandedTableView.h"
#include "widgets/grid/GridDelegate.h"
#include "widgets/grid/GridHeader.h"
#include "widgets/grid/HeaderFilterPopup.h"

#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>

#include <set>

using namespace widgets;
using widgetstest::whenModalShows;

namespace {

// What a column can be told beyond its field and caption, each seen as a user meets it.
class GridColumnOptionsTest : public widgetstest::TableGridFixture
{
protected:
    QLineEdit *openTextEditor(int sourceRow, const char *field)
    {
        // F2 opens the current cell's editor; the result is null when the focused widget is not a
        // line edit, so callers assert on it.
        const QModelIndex index = cell(sourceRow, field);
        view->setCurrentIndex(index);
        view->setFocus();
        QTest::keyClick(view, Qt::Key_F2);
        return qobject_cast<QLineEdit *>(QApplication::focusWidget());
    }
    QString nameOf(int key)
    {
        // Reads the stored name by key straight from the table rather than from the grid.
        return f.scalar(QStringLiteral("SELECT CAR01_NAME FROM CAR01_FIRMALAR WHERE CAR01_KEY = %1").arg(key))
            .toString();
    }
    int shownKeyAt(int shownRow) { return model()->value(model()->sourceRowsInOrder()[size_t(shownRow)], 0).toInt(); }
    QStringList menuActions(int logicalIndex, const char *submenu = nullptr)
    {
        QStringList names;
        // The header menu is modal, so the handler is registered before showHeaderMenu and closes
        // the menu to let that call return. Top-level actions are named by objectName and a named
        // submenu's actions by their text; separators are skipped, and a submenu that is not found
        // gives an empty list.
        whenModalShows(
            [&names, submenu](QWidget *w) {
                QWidget *menu = submenu ? w->findChild<QMenu *>(QString::fromLatin1(submenu)) : w;
                for (QAction *a : menu ? menu->actions() : QList<QAction *>())
                    if (!a->isSeparator())
                        names << (submenu ? a->text() : a->objectName());
                qobject_cast<QMenu *>(w)->close();
            },
            true);
        view->showHeaderMenu(logicalIndex, view->mapToGlobal(QPoint(10, 10)));
        return names;
    }
};

TEST_F(GridColumnOptionsTest, UpperCaseColumnTakesTypedTextInUpperCase)
{
    column("CAR01_NAME")->setUpperCase(true);
    // nameOf(2) below reads this row back: source row 1 holds key 2.
    QLineEdit *line = openTextEditor(1, "CAR01_NAME");
    ASSERT_NE(line, nullptr);
    line->clear();
    QTest::keyClicks(line, QStringLiteral("new name"));
    // Upper-casing happens as the keys arrive, not only on commit.
    EXPECT_EQ(line->text(), QStringLiteral("NEW NAME")) << "shown in upper case while typed";
    QTest::keyClick(line, Qt::Key_Return);
    QCoreApplication::processEvents(); // the editor commits after its key
    f.query().checkBrowseMode();
    EXPECT_EQ(nameOf(2), QStringLiteral("NEW NAME"));

    // Values set straight on the model, as a paste does, are upper-cased too: row 2, key 3, stores
    // PASTED while its code keeps its lower case.
    EXPECT_TRUE(model()->setData(cell(2, "CAR01_NAME"), QStringLiteral("pasted")));
    EXPECT_TRUE(model()->setData(cell(2, "CAR01_KOD"), QStringLiteral("cr3x")));
    f.query().checkBrowseMode();
    EXPECT_EQ(nameOf(3), QStringLiteral("PASTED"));
    EXPECT_EQ(f.scalar("SELECT CAR01_KOD FROM CAR01_FIRMALAR WHERE CAR01_KEY = 3").toString(), QStringLiteral("cr3x"))
        << "other columns keep what was typed";
}

TEST_F(GridColumnOptionsTest, ButtonKeyWithModifiersPressesTheCellButton)
{
    GridColumn *name = column("CAR01_NAME");
    name->setButtons({{GridColumn::ButtonKind::Ellipsis}});
    // With Ctrl+Return as the button key, the table below tracks the press count: plain F4 and
    // Ctrl+F4 do nothing, while Ctrl+Return and keypad Enter with Ctrl each press.
    name->setButtonKey(Qt::CTRL | Qt::Key_Return);
    // Lets a plain Return move to the next cell, so it can be told apart from the button key.
    view->setEnterMovesToNextCell(true);
    int pressed = 0;
    QObject::connect(grid.get(), &DataGrid::buttonClicked, [&pressed] { ++pressed; });
    view->setCurrentIndex(cell(0, "CAR01_NAME"));
    view->setFocus();
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int pressedAfter;
    } keys[] = {
        {Qt::Key_F4, {}, 0},
        {Qt::Key_Return, Qt::ControlModifier, 1},
        {Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier, 2},
        {Qt::Key_F4, Qt::ControlModifier, 2},
    };
    for (const auto &k : keys) {
        QTest::keyClick(view, k.key, k.modifiers);
        EXPECT_EQ(pressed, k.pressedAfter) << k.key << " " << int(k.modifiers);
    }
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(pressed, 2) << "plain Enter moves on";
    // The cell after CAR01_NAME is CAR01_AKTIV.
    EXPECT_EQ(view->currentIndex().column(), logical("CAR01_AKTIV"));

    // The same key inside the open editor.
    name->setEditorKind(GridColumn::EditorKind::ButtonEdit);
    const QModelIndex index = cell(0, "CAR01_NAME");
    view->setCurrentIndex(index);
    view->edit(index);
    auto *editor = view->findChild<ButtonEdit *>();
    ASSERT_NE(editor, nullptr);
    // Inside an open ButtonEdit the same key reaches the button, taking the count to 3.
    QTest::keyClick(editor->lineEdit(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(pressed, 3);
}

TEST_F(GridColumnOptionsTest, PasswordCellShowsOnlyAMask)
{
    GridColumn *kod = column("CAR01_KOD");
    kod->setPassword(true);
    for (int row = 0; row < 5; ++row) {
        const QString shown = model()->data(cell(row, "CAR01_KOD")).toString();
        EXPECT_EQ(shown, GridColumn::passwordMask());
        EXPECT_FALSE(shown.contains(QStringLiteral("CR")));
    }
    QLineEdit *line = openTextEditor(0, "CAR01_KOD");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(line->text().isEmpty()) << "the stored value never reaches the editor";
    // Escape closes the editor without writing anything.
    QTest::keyClick(line, Qt::Key_Escape);

    // Leaving the cell without typing keeps what is stored; typing replaces it.
    const QString kodOf1 = QStringLiteral("SELECT CAR01_KOD FROM CAR01_FIRMALAR WHERE CAR01_KEY = %1")
                               .arg(f.query().valueAt(0, f.query().fieldIndex(QStringLiteral("CAR01_KEY"))).toInt());
    const QString before = f.scalar(kodOf1).toString();
    ASSERT_FALSE(before.isEmpty());
    line = openTextEditor(0, "CAR01_KOD");
    ASSERT_NE(line, nullptr);
    // Return on an untouched, empty editor must leave the stored value as it was.
    QTest::keyClick(line, Qt::Key_Return);
    QCoreApplication::processEvents();
    f.query().checkBrowseMode();
    EXPECT_EQ(f.scalar(kodOf1).toString(), before);
    line = openTextEditor(0, "CAR01_KOD");
    ASSERT_NE(line, nullptr);
    QTest::keyClicks(line, QStringLiteral("k9"));
    QTest::keyClick(line, Qt::Key_Return);
    QCoreApplication::processEvents();
    f.query().checkBrowseMode();
    EXPECT_EQ(f.scalar(kodOf1).toString(), QStringLiteral("k9"));

    view->setHeaderFiltering(true);
    view->showFilterPopup(logical("CAR01_KOD"), view->mapToGlobal(QPoint(10, 10)));
    // A password column gets no popup listing its values, so the stored codes cannot be seen
    // there.
    EXPECT_EQ(view->findChild<HeaderFilterPopup *>(), nullptr) << "no list of the values";
    view->showFilterPopup(logical("CAR01_NAME"), view->mapToGlobal(QPoint(10, 10)));
    auto *popup = view->findChild<HeaderFilterPopup *>();
    ASSERT_NE(popup, nullptr) << "other columns still list theirs";
    popup->close();
}

TEST_F(GridColumnOptionsTest, ColumnThatTakesNoFocusIsSkipped)
{
    column("CAR01_KOD")->setFocusable(false);
    view->setEnterMovesToNextCell(true);
    view->setTabKeyNavigation(true);
    view->setFocus();
    const struct
    {
        const char *name;
        std::function<void()> act;
        int row;
        const char *field;
    } steps[] = {
        {"Enter", [&] { QTest::keyClick(view, Qt::Key_Return); }, 0, "CAR01_NAME"},
        {"Shift+Tab", [&] { QTest::keyClick(view, Qt::Key_Backtab, Qt::ShiftModifier); }, 0, "CAR01_KEY"},
        {"Tab", [&] { QTest::keyClick(view, Qt::Key_Tab); }, 0, "CAR01_NAME"},
        {"Left", [&] { QTest::keyClick(view, Qt::Key_Left); }, 0, "CAR01_KEY"},
        {"Right", [&] { QTest::keyClick(view, Qt::Key_Right); }, 0, "CAR01_NAME"},
        {"click",
         [&] {
             QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell(3, "CAR01_KOD")).center());
         },
         3, "CAR01_NAME"},
    };
    // Each step starts where the previous one ended, beginning from the KEY cell of row 0; Enter
    // jumps past KOD straight to NAME.
    view->setCurrentIndex(cell(0, "CAR01_KEY"));
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        // Checking recNo too shows that the data set's current record follows the grid's current
        // row.
        EXPECT_EQ(view->currentIndex(), cell(step.row, step.field));
        EXPECT_EQ(f.query().recNo(), step.row);
    }
}

TEST_F(GridColumnOptionsTest, ColumnsThatNeitherSortNorGroup)
{
    GridColumn *name = column("CAR01_NAME");
    GridColumn *aktiv = column("CAR01_AKTIV");
    name->setSortable(false);
    aktiv->setGroupable(false);

    const int c = logical("CAR01_NAME");
    GridHeader *header = view->gridHeader();
    // A click at the centre of the name section, which would sort a sortable column.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(c) + header->sectionSize(c) / 2, header->height() / 2));
    view->sortBy(name, Qt::DescendingOrder);
    model()->setSortOrder({{c, Qt::AscendingOrder}});
    // The header click, the view's sortBy and a direct setSortOrder on the model are all refused
    // for the non-sortable column, leaving the sort order empty.
    EXPECT_TRUE(model()->sortOrder().isEmpty());
    view->sortBy(aktiv, Qt::DescendingOrder);
    EXPECT_EQ(model()->sortOrder().size(), 1) << "the other columns still sort";

    view->groupBy(aktiv);
    model()->setGrouping({logical("CAR01_AKTIV")});
    // Grouping by the non-groupable column is refused the same way, through the view and through
    // the model.
    EXPECT_TRUE(model()->grouping().isEmpty());
    view->groupBy(name);
    EXPECT_EQ(view->groupedColumns(), QList<GridColumn *>{name}) << "the other columns still group";
    // Grouping is cleared so the menus below are read without it.
    view->setGroupedBy({});

    const QStringList nameMenu = menuActions(c);
    EXPECT_FALSE(nameMenu.contains(QStringLiteral("Sort Ascending")));
    EXPECT_TRUE(nameMenu.contains(QStringLiteral("Group By This Field")));
    const QStringList aktivMenu = menuActions(logical("CAR01_AKTIV"));
    EXPECT_TRUE(aktivMenu.contains(QStringLiteral("Sort Ascending")));
    EXPECT_FALSE(aktivMenu.contains(QStringLiteral("Group By This Field")));
}

TEST_F(GridColumnOptionsTest, EqualAdjacentCellsOfAMergingColumnPaintAsOne)
{
    GridColumn *aktiv = column("CAR01_AKTIV");
    auto merged = [&] {
        std::vector<bool> out;
        for (int row : model()->sourceRowsInOrder())
            out.push_back(model()->mergedWithAbove(cell(row, "CAR01_AKTIV")));
        return out;
    };
    EXPECT_EQ(merged(), std::vector<bool>(5, false)) << "until asked for";
    aktiv->setMergeEqualCells(true);
    // By key: Y, Y, N, Y, Y.
    EXPECT_EQ(merged(), (std::vector<bool>{false, true, false, false, true}));
    // Merging applies only to the column that asks for it.
    EXPECT_FALSE(model()->mergedWithAbove(cell(1, "CAR01_NAME")));
    view->sortBy(aktiv, Qt::AscendingOrder);
    // Sorted ascending by AKTIV the order is N, Y, Y, Y, Y: the N stands alone, and each Y after
    // the first merges with the one above.
    EXPECT_EQ(merged(), (std::vector<bool>{false, false, true, true, true}));

    // The merged cells carry no text of their own: they paint as bare background.
    view->setCurrentIndex(cell(0, "CAR01_KEY"));
    view->viewport()->update();
    QApplication::processEvents();
    const QImage shot = view->viewport()->grab().toImage();
    auto colours = [&](int sourceRow) {
        std::set<QRgb> seen;
        // Inset by one pixel to leave the cell borders out; a cell with text shows more than one
        // colour, a bare cell exactly one.
        const QRect rect = view->visualRect(cell(sourceRow, "CAR01_AKTIV")).adjusted(1, 1, -1, -1);
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                seen.insert(shot.pixel(x, y));
        return seen.size();
    };
    const auto order = model()->sourceRowsInOrder();
    // order[1] is the first Y after the lone N.
    EXPECT_GT(colours(order[1]), 1u) << "the first Y of the run shows its text";
    EXPECT_EQ(colours(order[3]), 1u) << "the rest of the run is one plain cell";
}

TEST_F(GridColumnOptionsTest, LookupAndDropDownColumnsSortByTheTextShown)
{
    GridColumn *key = column("CAR01_KEY");
    // Ascending by the shown name, Alpha, Bravo, Echo, Mike, Zulu, puts the keys in the order 2,
    // 4, 5, 3, 1.
    const QHash<int, QString> names = {{1, "Zulu"}, {2, "Alpha"}, {3, "Mike"}, {4, "Bravo"}, {5, "Echo"}};
    key->setLookup([names](const QVariant &v) { return names.value(v.toInt()); });
    EXPECT_EQ(model()->data(cell(0, "CAR01_KEY")).toString(), QStringLiteral("Zulu"));
    view->sortBy(key, Qt::AscendingOrder);
    EXPECT_EQ(shownColumn("CAR01_KEY"), (QStringList{"Alpha", "Bravo", "Echo", "Mike", "Zulu"}));
    key->setSortByDisplayText(false);
    view->sortBy(key, Qt::AscendingOrder);
    // With display-text sorting off, the rows sort by the stored key 1 to 5, showing their names
    // in that order.
    EXPECT_EQ(shownColumn("CAR01_KEY"), (QStringList{"Zulu", "Alpha", "Mike", "Bravo", "Echo"}));

    GridColumn *aktiv = column("CAR01_AKTIV");
    aktiv->setEditorKind(GridColumn::EditorKind::ImageCombo);
    aktiv->setImageItems(
        {{QStringLiteral("Y"), {}, QStringLiteral("Active")}, {QStringLiteral("N"), {}, QStringLiteral("Passive")}});
    view->sortBy(aktiv, Qt::AscendingOrder);
    // The stored N would sort before Y, but the shown texts put Active before Passive, so the
    // image combo sorts by text without being told to.
    EXPECT_EQ(shownColumn("CAR01_AKTIV"), (QStringList{"Active", "Active", "Active", "Active", "Passive"}));
}

TEST_F(GridColumnOptionsTest, QuickCustomizationListsAtMostTheColumnsAskedFor)
{
    view->setQuickCustomization(true);
    // The Columns submenu lists all five columns when no limit is set.
    EXPECT_EQ(menuActions(0, "Columns").size(), 5);
    view->setQuickCustomizationLimit(2);
    // A limit of 2 keeps the first two columns in order, named by their text.
    EXPECT_EQ(menuActions(0, "Columns"), (QStringList{"CAR01_KEY", "CAR01_KOD"}));
}

TEST(GridBandedViewTest, ClickOnABandHeaderIsReported)
{
    widgetstest::CompanyFixture f;
    DataGrid grid(DataGrid::ViewKind::BandedTable);
    grid.setDataSet(&f.query());
    GridBandedTableView *view = grid.bandedTableView();
    view->addBand(QStringLiteral("Company"));
    view->addBand(QStringLiteral("Money"));
    view->addBandColumn(QStringLiteral("CAR01_KEY"), 0);
    view->addBandColumn(QStringLiteral("CAR01_NAME"), 0);
    view->addBandColumn(QStringLiteral("CAR01_VALUE1"), 1);
    f.query().open();
    grid.resize(600, 300);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QSignalSpy clicked(view, &GridBandedTableView::bandHeaderClicked);
    GridHeader *header = view->gridHeader();
    // Bands are clicked at their centres, band 1 first, and the spy must see the same order.
    for (int band : {1, 0}) {
        ASSERT_FALSE(header->bandRect(band).isEmpty());
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, header->bandRect(band).center());
    }
    ASSERT_EQ(clicked.size(), 2);
    EXPECT_EQ(clicked[0][0].toInt(), 1);
    EXPECT_EQ(clicked[1][0].toInt(), 0);
    // A band click is not taken as a click on a column section.
    EXPECT_TRUE(grid.gridModel()->sortOrder().isEmpty()) << "a band click sorts nothing";
}

} // namespace
