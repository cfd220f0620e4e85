/*
 * Keeps a row of tool buttons that mirrors the view's grouped columns in level order, rebuilt from
 * scratch on each groupingChanged. Two drag paths share one drop mark: the grid header reports a
 * section dragged or dropped outside it, and the box's event filter follows mouse presses, moves
 * and releases on its own items. Both turn a global point into a level through dropLevel and
 * levelAt, paint that level as a vertical highlight line, and on release call groupBy or ungroup
 * on the view. m_pressPos and m_itemDragging carry one item drag from press to release.
 */
#include "widgets/grid/GroupByBox.h"

#include "widgets/grid/GridTableView.h"
#include "widgets/grid/GridTexts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace widgets {

namespace {
// Dynamic property that stores each item's column, so the event filter can find the column from
// the button alone.
const char *const kColumnProperty = "velmorGroupColumn";
}

GroupByBox::GroupByBox(GridTableView *view, QWidget *parent)
    : QWidget(parent)
    , m_view(view)
    , m_layout(new QHBoxLayout(this))
    , m_prompt(new QLabel(this))
{
    m_layout->setContentsMargins(4, 2, 4, 2);
    m_prompt->setText(gridText(QStringLiteral("Drag a column header here to group by that column")));
    m_prompt->setForegroundRole(QPalette::PlaceholderText);
    m_layout->addWidget(m_prompt);
    m_layout->addStretch();
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Mid);
    connect(view, &GridTableView::groupingChanged, this, &GroupByBox::rebuild);
    connect(view->gridHeader(), &GridHeader::sectionDraggedOut, this, &GroupByBox::headerDragged);
    connect(view->gridHeader(), &GridHeader::sectionDroppedOut, this, &GroupByBox::headerDropped);
}

void GroupByBox::rebuild()
{
    // Later: an item's own menu or mouse release may be what asked for the rebuild.
    for (QToolButton *item : std::as_const(m_items)) {
        m_layout->removeWidget(item);
        item->hide();
        item->deleteLater();
    }
    m_items.clear();
    // The dragged item, if any, is gone, so a half-finished item drag must not survive the
    // rebuild.
    m_itemDragging = false;
    showDropMark(-1);
    const QList<GridColumn *> grouped = m_view->groupedColumns();
    // The hint label is shown only while nothing is grouped; hidden, it takes no room in the
    // layout.
    m_prompt->setVisible(grouped.isEmpty());
    for (GridColumn *column : grouped) {
        auto *item = new QToolButton(this);
        item->setText(column->caption());
        // Windows caption their columns from the dictionary after grouping them.
        connect(column, &GridColumn::changed, item, [item, column] { item->setText(column->caption()); });
        item->setProperty(kColumnProperty, QVariant::fromValue<QObject *>(column));
        item->installEventFilter(this);
        auto *menu = new QMenu(item);
        QAction *remove = menu->addAction(gridText(QStringLiteral("Remove from grouping")));
        connect(remove, &QAction::triggered, m_view, [this, column] { m_view->ungroup(column); });
        // Inserting at the current count puts items at layout positions 0..n-1, ahead of the
        // hidden prompt and the stretch, so layout order equals grouping level.
        m_layout->insertWidget(int(m_items.size()), item);
        m_items.append(item);
    }
}

int GroupByBox::levelAt(const QPoint &pos) const
{
    // Counts the items whose centre lies left of the point. Example: centres at x=40 and x=120
    // with the point at x=80 give level 1, between the two.
    int level = 0;
    for (QToolButton *item : m_items) {
        if (item->geometry().center().x() < pos.x())
            ++level;
    }
    return level;
}

int GroupByBox::dropLevel(const QPoint &globalPos) const
{
    const QPoint pos = mapFromGlobal(globalPos);
    // -1 both when the box is hidden and when the point falls outside it, so callers can treat -1
    // as "not over the box".
    return isVisible() && rect().contains(pos) ? levelAt(pos) : -1;
}

void GroupByBox::showDropMark(int level)
{
    // Skips the repaint while the pointer stays within the same level during a drag.
    if (level == m_dropMark)
        return;
    m_dropMark = level;
    update();
}

void GroupByBox::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (m_dropMark < 0)
        return;
    int x = m_layout->contentsMargins().left();
    // The mark goes just before the item at that level, just after the last item when the level is
    // past the end, or at the left margin when there are no items.
    if (m_dropMark < m_items.size())
        x = m_items[m_dropMark]->geometry().left() - 2;
    else if (!m_items.isEmpty())
        x = m_items.last()->geometry().right() + 2;
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.drawLine(x, 2, x, height() - 3);
}

void GroupByBox::headerDragged(int, const QPoint &globalPos)
{
    showDropMark(dropLevel(globalPos));
}

void GroupByBox::headerDropped(int logicalIndex, const QPoint &globalPos)
{
    showDropMark(-1);
    const int level = dropLevel(globalPos);
    // value() yields null for a logical index that has no column, which the check below rejects.
    GridColumn *column = m_view->columns().value(logicalIndex);
    if (level >= 0 && column && m_view->groupingAllowed())
        m_view->groupBy(column, level);
}

bool GroupByBox::eventFilter(QObject *watched, QEvent *event)
{
    auto *item = qobject_cast<QToolButton *>(watched);
    // Only this box's current items are handled here; other watched objects fall through to the
    // default filtering.
    if (item && m_items.contains(item) && itemMouseEvent(item, event))
        return true;
    return QWidget::eventFilter(watched, event);
}

bool GroupByBox::itemMouseEvent(QToolButton *item, QEvent *event)
{
    // A button without a column in its property gets its events unfiltered.
    auto *column = qobject_cast<GridColumn *>(item->property(kColumnProperty).value<QObject *>());
    if (!column)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        m_pressPos = mouse->globalPosition().toPoint();
        m_itemDragging = false;
        // The press is consumed so the button does not act on its own; only the start point is
        // recorded for the drag threshold.
        return true;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!(mouse->buttons() & Qt::LeftButton))
            return false;
        const QPoint pos = mouse->globalPosition().toPoint();
        // A move becomes a drag once it covers the application's start-drag distance, measured as
        // a Manhattan length.
        if ((pos - m_pressPos).manhattanLength() >= QApplication::startDragDistance())
            m_itemDragging = true;
        if (m_itemDragging)
            showDropMark(dropLevel(pos));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        if (!m_itemDragging) {
            // A release without a drag counts as a click and opens the item's menu just below it.
            if (auto *menu = item->findChild<QMenu *>())
                menu->popup(item->mapToGlobal(QPoint(0, item->height())));
            return true;
        }
        m_itemDragging = false;
        showDropMark(-1);
        const int level = dropLevel(mouse->globalPosition().toPoint());
        // Releasing an item outside the box ends grouping by its column; inside, it takes the
        // level under the pointer.
        if (level < 0)
            m_view->ungroup(column);
        else
            m_view->groupBy(column, level);
        return true;
    }
    default: return false;
    }
}

} // namespace widgets
