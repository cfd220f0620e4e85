/*
 * Tests dragging columns into, along and out of the group-by box above a table view. Each drag is
 * a press, three moves and a release, all sent to the pressed widget, with the target given in
 * global coordinates and mapped back. Results are read from the view's grouped columns, the box's
 * item texts, the header's visual order and the model. SetUp shows the box before every test.
 */
#include "TableGridFixture.h"

#include "widgets/grid/GridHeader.h"
#include "widgets/grid/GroupByBox.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

using namespace widgets;

namespace {

class GroupByDragTest : public widgetstest::TableGridFixture
{
protected:
    void SetUp() override
    {
        TableGridFixture::SetUp();
        view->setGroupByBoxVisible(true);
        // Events are processed so the shown box is laid out before captionCenter or boxPoint
        // measure it.
        QCoreApplication::processEvents();
    }
    GroupByBox *box() { return grid->groupByBox(); }
    QWidget *headerArea() { return view->header()->viewport(); }
    QPoint captionCenter(const char *field)
    {
        const int l = logical(field);
        // The centre of the caption in header-viewport coordinates, found from the logical index
        // so a moved column is still hit.
        return {view->header()->sectionViewportPosition(l) + view->header()->sectionSize(l) / 2,
                view->header()->height() / 2};
    }
    // A point of the group-by box: before item `item`, or after the last when it is -1.
    QPoint boxPoint(int item)
    {
        const auto items = box()->items();
        // With no items the point is 6 pixels in from the box's left. Before an item it is 2
        // pixels left of that item's button, and after the last item it is 6 pixels past it; any
        // out-of-range index also means after the last.
        int x = 6;
        if (item >= 0 && item < items.size())
            x = items[item]->geometry().left() - 2;
        else if (!items.isEmpty())
            x = items.last()->geometry().right() + 6;
        return box()->mapToGlobal(QPoint(x, box()->height() / 2));
    }
    // Press on `from`, move a little, then over `to` (global), and release there, all
    // delivered to the pressed widget as the mouse grab does.
    void drag(QWidget *from, QPoint start, QPoint globalTo)
    {
        QTest::mousePress(from, Qt::LeftButton, {}, start);
        // A 12-pixel first move starts the drag before the pointer heads for the target.
        QTest::mouseMove(from, start + QPoint(12, 0));
        const QPoint to = from->mapFromGlobal(globalTo);
        QTest::mouseMove(from, (start + to) / 2);
        QTest::mouseMove(from, to);
        QTest::mouseRelease(from, Qt::LeftButton, {}, to);
        QCoreApplication::processEvents();
    }
    QStringList grouping()
    {
        QStringList fields;
        for (GridColumn *c : view->groupedColumns())
            fields << c->fieldName();
        return fields;
    }
    QStringList itemTexts()
    {
        QStringList texts;
        for (QToolButton *item : box()->items())
            texts << item->text();
        return texts;
    }
    QList<int> visualOrder()
    {
        QList<int> order;
        // Logical indices in left-to-right order, used to show that a drop on the box did not
        // reorder the columns.
        for (int v = 0; v < view->header()->count(); ++v)
            order << view->header()->logicalIndex(v);
        return order;
    }
};

TEST_F(GroupByDragTest, DroppingAHeaderOnTheBoxGroupsAtTheDropPosition)
{
    EXPECT_TRUE(box()->isVisible());
    EXPECT_EQ(box()->prompt()->text(), QStringLiteral("Gruplamak istediğiniz kolonu buraya sürükleyin"));
    const QList<int> order = visualOrder();
    // Each drop builds on the previous grouping. Here -1 appends, 0 puts NAME first, and 2 puts
    // VALUE1 before the third item, KOD, giving NAME, AKTIV, VALUE1, KOD.
    const struct
    {
        const char *field;
        int before;
        QStringList grouping;
    } drops[] = {
        {"CAR01_AKTIV", -1, {"CAR01_AKTIV"}},
        {"CAR01_KOD", -1, {"CAR01_AKTIV", "CAR01_KOD"}},
        {"CAR01_NAME", 0, {"CAR01_NAME", "CAR01_AKTIV", "CAR01_KOD"}},
        {"CAR01_VALUE1", 2, {"CAR01_NAME", "CAR01_AKTIV", "CAR01_VALUE1", "CAR01_KOD"}},
    };
    for (const auto &drop : drops) {
        SCOPED_TRACE(drop.field);
        drag(headerArea(), captionCenter(drop.field), boxPoint(drop.before));
        EXPECT_EQ(grouping(), drop.grouping);
        EXPECT_EQ(itemTexts(), drop.grouping);
        EXPECT_FALSE(box()->prompt()->isVisible());
        // The drag neither moved nor sorted the columns.
        EXPECT_EQ(visualOrder(), order);
        EXPECT_TRUE(model()->sortOrder().isEmpty());
    }
    // Once grouped, model row 0 is a group row, and it is shown expanded.
    EXPECT_TRUE(model()->isGroupRow(model()->index(0, 0)));
    EXPECT_TRUE(view->isExpanded(model()->index(0, 0)));
}

TEST_F(GroupByDragTest, ItemsMoveAlongTheBoxAndLeaveGroupingWhenDraggedOut)
{
    // Three items give positions 0 to 2; the expected lists below trace how each drag reorders or
    // removes them.
    view->setGroupedBy({"CAR01_AKTIV", "CAR01_KOD", "CAR01_NAME"});
    QCoreApplication::processEvents();
    ASSERT_EQ(box()->items().size(), 3);
    const auto dragItem = [this](int item, QPoint globalTo) {
        QToolButton *button = box()->items().at(item);
        drag(button, button->rect().center(), globalTo);
    };
    // Last item to the front.
    dragItem(2, boxPoint(0));
    EXPECT_EQ(grouping(), QStringList({"CAR01_NAME", "CAR01_AKTIV", "CAR01_KOD"}));
    // First item behind the last.
    dragItem(0, boxPoint(-1));
    EXPECT_EQ(grouping(), QStringList({"CAR01_AKTIV", "CAR01_KOD", "CAR01_NAME"}));
    // Out onto the rows, then back onto the header.
    dragItem(1, view->viewport()->mapToGlobal(view->viewport()->rect().center()));
    EXPECT_EQ(grouping(), QStringList({"CAR01_AKTIV", "CAR01_NAME"}));
    dragItem(0, headerArea()->mapToGlobal(captionCenter("CAR01_VALUE1")));
    EXPECT_EQ(grouping(), QStringList({"CAR01_NAME"}));
    EXPECT_EQ(itemTexts(), QStringList({"CAR01_NAME"}));

    // A click without a drag offers the menu instead.
    QToolButton *last = box()->items().at(0);
    QTest::mouseClick(last, Qt::LeftButton, {}, last->rect().center());
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    // The menu holds exactly one action. Triggering it ungroups the last column, and with no
    // grouping the model is back to its 5 plain rows.
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().first()->text(), QStringLiteral("Remove from grouping"));
    menu->actions().first()->trigger();
    menu->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(grouping().isEmpty());
    EXPECT_TRUE(box()->prompt()->isVisible());
    EXPECT_EQ(model()->rowCount(), 5);
}

TEST_F(GroupByDragTest, HeaderDragsInsideTheHeaderStillMoveColumnsAndWithoutTheBoxNothingGroups)
{
    const int kod = logical("CAR01_KOD");
    // KOD starts at visual position 1. Dropping it 10 pixels past VALUE1's centre moves it to
    // position 4, and nothing groups because the drop stayed in the header.
    ASSERT_EQ(view->header()->visualIndex(kod), 1);
    const QPoint pastValue = captionCenter("CAR01_VALUE1") + QPoint(10, 0);
    drag(headerArea(), captionCenter("CAR01_KOD"), headerArea()->mapToGlobal(pastValue));
    EXPECT_EQ(view->header()->visualIndex(kod), 4);
    EXPECT_TRUE(grouping().isEmpty());

    view->setGroupByBoxVisible(false);
    QCoreApplication::processEvents();
    ASSERT_FALSE(box()->isVisible());
    // 15 pixels above the header, where the box would lie; with the box hidden the drop must group
    // nothing.
    const QPoint above = headerArea()->mapToGlobal(QPoint(captionCenter("CAR01_NAME").x(), -15));
    drag(headerArea(), captionCenter("CAR01_NAME"), above);
    EXPECT_TRUE(grouping().isEmpty());

    view->setGroupByBoxVisible(true);
    // With the box shown but grouping disallowed, even a drop after the last item groups nothing.
    view->setGroupingAllowed(false);
    QCoreApplication::processEvents();
    drag(headerArea(), captionCenter("CAR01_NAME"), boxPoint(-1));
    EXPECT_TRUE(grouping().isEmpty());
}

} // namespace

TEST_F(GroupByDragTest, AnItemFollowsItsColumnsCaptionGivenAfterTheGrouping)
{
    // The caption is set after the column is grouped, and the existing item must pick it up.
    view->setGroupedBy({"CAR01_AKTIV"});
    QCoreApplication::processEvents();
    view->column(QStringLiteral("CAR01_AKTIV"))->setCaption(QStringLiteral("Active"));
    EXPECT_EQ(itemTexts(), QStringList{QStringLiteral("Active")});
}
