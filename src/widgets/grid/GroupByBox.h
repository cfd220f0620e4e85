#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace widgets {

class GridTableView;

// The strip above a table view that names the grouping columns; without grouping it
// tells the user how to group. A grouping column's button removes it from grouping.
class GroupByBox : public QWidget
{
    Q_OBJECT
public:
    explicit GroupByBox(GridTableView *view, QWidget *parent = nullptr);

    QLabel *prompt() const { return m_prompt; }
    void rebuild();

private:
    GridTableView *m_view;
    QHBoxLayout *m_layout;
    QLabel *m_prompt;
};

} // namespace widgets
