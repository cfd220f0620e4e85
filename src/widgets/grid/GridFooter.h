#pragma once

#include <QWidget>

class QMenu;

namespace widgets {

class GridColumn;
class GridTableView;

// The footer under a table view: each column's summary over the rows shown, placed
// under its column. Its menu chooses a column's summary.
class GridFooter : public QWidget
{
    Q_OBJECT
public:
    explicit GridFooter(GridTableView *view, QWidget *parent = nullptr);

    // The summary text shown under a column ("" without a summary).
    QString summaryText(GridColumn *column) const;
    void fillMenu(QMenu *menu, GridColumn *column);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    GridTableView *m_view;
};

} // namespace widgets
