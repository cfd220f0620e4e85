#pragma once

#include "widgets/grid/GridColumn.h"

#include <QWidget>

namespace db {
class DataSet;
}

namespace widgets {

class FilterBox;
class GridBandedTableView;
class GridCardView;
class GridFooter;
class GridModel;
class GridNavigator;
class GridTableView;
class GroupByBox;

// A data grid over a data set: one view (table, banded table or card), with the
// navigator bar under it, and for table views the group-by box above, the footer and
// the filter box below. Edits go through the data set's states; with auto-edit off,
// typing never changes a row that is not in edit or insert state.
//
//   widgets::DataGrid grid(widgets::DataGrid::ViewKind::Table);
//   grid.setDataSet(&menuQuery);               // before or after the data set opens
//   auto *view = grid.tableView();
//   view->addColumn("SYS02_GRUP"); view->addColumn("SYS02_ADI");
//   view->setGroupedBy({"SYS02_GRUP"}); view->setReadOnly(true);
//   view->setIncrementalSearch(true); view->setEmptyText("<?>");
//   grid.navigator()->hide();
class DataGrid : public QWidget
{
    Q_OBJECT
public:
    enum class ViewKind { Table, BandedTable, Card };

    explicit DataGrid(ViewKind kind = ViewKind::Table, QWidget *parent = nullptr);
    ~DataGrid() override;

    void setDataSet(db::DataSet *dataSet);
    db::DataSet *dataSet() const;
    void setAutoEdit(bool on);
    bool autoEdit() const;

    ViewKind kind() const { return m_kind; }
    GridModel *gridModel() const { return m_model; }
    GridTableView *tableView() const { return m_table; }
    GridBandedTableView *bandedTableView() const;
    GridCardView *cardView() const { return m_card; }
    GridNavigator *navigator() const { return m_navigator; }
    GridFooter *footer() const { return m_footer; }
    GroupByBox *groupByBox() const { return m_groupByBox; }
    FilterBox *filterBox() const { return m_filterBox; }
    // The filter box shows only while a filter is set, unless always is asked for.
    void setFilterBoxVisible(bool on, bool always = false);

    void showFilterBuilder();

signals:
    // A cell button was pressed (with the mouse or the column's key).
    void buttonClicked(widgets::GridColumn *column, int button);
    void dataError(const QString &message);

private:
    void updateStrips();
    void reportError(const QString &message);

    ViewKind m_kind;
    GridModel *m_model;
    GridTableView *m_table = nullptr;
    GridCardView *m_card = nullptr;
    GridNavigator *m_navigator;
    GridFooter *m_footer = nullptr;
    GroupByBox *m_groupByBox = nullptr;
    FilterBox *m_filterBox = nullptr;
    bool m_filterBoxOn = false;
    bool m_filterBoxAlways = false;
};

} // namespace widgets
