#pragma once

#include <QList>
#include <QPoint>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QToolButton;

namespace widgets {

class GridColumn;
class GridTableView;

// The strip above a table view that names the grouping columns, one item per level;
// without grouping it tells the user how to group. A column header dropped here groups
// by that column at the level of the drop position; an item dragged along the strip
// changes its level, dragged out of it ends grouping by that column. Clicking an item
// offers the same in a menu.
class GroupByBox : public QWidget
{
    Q_OBJECT
public:
    explicit GroupByBox(GridTableView *view, QWidget *parent = nullptr);

    QLabel *prompt() const { return m_prompt; }
    // The grouping columns' items, by level.
    QList<QToolButton *> items() const { return m_items; }
    void rebuild();
    // The level a column dropped at this point (in the box's coordinates) takes.
    int levelAt(const QPoint &pos) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void headerDragged(int logicalIndex, const QPoint &globalPos);
    void headerDropped(int logicalIndex, const QPoint &globalPos);
    bool itemMouseEvent(QToolButton *item, QEvent *event);
    // Where a drop at this point would land; -1 when it is outside the box.
    int dropLevel(const QPoint &globalPos) const;
    void showDropMark(int level);

    GridTableView *m_view;
    QHBoxLayout *m_layout;
    QLabel *m_prompt;
    QList<QToolButton *> m_items;
    int m_dropMark = -1;
    QPoint m_pressPos;
    bool m_itemDragging = false;
};

} // namespace widgets
