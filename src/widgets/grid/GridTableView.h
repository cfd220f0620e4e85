#pragma once

#include "core/filter/FilterCriteria.h"
#include "widgets/grid/GridColumn.h"
#include "widgets/grid/GridHeader.h"

#include <QElapsedTimer>
#include <QHash>
#include <QTreeView>

#include <functional>
#include <optional>
#include <vector>

class QSettings;

namespace db {
class DataSet;
}

namespace widgets {

class GridDelegate;
class GridModel;
class GridRowIndicator;

// The table view of a grid: one row per data set row, columns bound to fields, grouping
// by columns with group rows, sorting from the header, a filter row, a new-item row,
// header filter drop-downs, incremental search in the focused column and an empty-view
// text. Its current row is the grid model's cursor, both ways.
//
// Use:
//   GridTableView *view = grid.tableView();
//   view->addColumn("SYS02_GRUP");              // caption = field name until captioned
//   view->setGroupedBy({"SYS02_GRUP"});         // group rows, all expanded after a load
//   view->setReadOnly(true); view->setIncrementalSearch(true); view->setEmptyText("<?>");
class GridTableView : public QTreeView
{
    Q_OBJECT
public:
    explicit GridTableView(GridModel *model, QWidget *parent = nullptr);

    GridModel *gridModel() const { return m_model; }
    GridHeader *gridHeader() const { return m_header; }
    GridDelegate *gridDelegate() const { return m_delegate; }
    db::DataSet *dataSet() const;

    void doItemsLayout() override;

    GridColumn *addColumn(const QString &fieldName, const QString &caption = QString());
    QList<GridColumn *> columns() const;
    GridColumn *column(const QString &fieldName) const;
    // One column per field of the open data set, in its order, when none was added.
    void addColumnsForAllFields();

    void setGroupedBy(const QStringList &fields);
    // Groups by the column at a level (the last when -1); a grouping column moves there.
    void groupBy(GridColumn *column, int level = -1);
    void ungroup(GridColumn *column);
    QList<GridColumn *> groupedColumns() const;
    void setExpandGroups(bool on) { m_expandGroups = on; }
    void setGroupingAllowed(bool on);
    bool groupingAllowed() const { return m_groupingAllowed; }
    void setGroupByBoxVisible(bool on);
    bool groupByBoxVisible() const { return m_groupByBox; }

    void sortBy(GridColumn *column, Qt::SortOrder order);
    void clearSorting();

    // Ctrl and Shift clicks and Shift with the arrow keys select several whole rows.
    void setMultiSelect(bool on);
    bool multiSelect() const { return selectionMode() == ExtendedSelection; }
    // The data set rows of the selected data rows, ascending.
    std::vector<int> selectedSourceRows() const;

    void setReadOnly(bool on);
    bool isReadOnly() const { return m_readOnly; }
    void setIncrementalSearch(bool on);
    bool incrementalSearch() const { return m_incrementalSearch; }
    void setEnterMovesToNextCell(bool on) { m_enterNext = on; }
    void setEmptyText(const QString &text);
    QString emptyText() const;
    void setColumnAutoWidth(bool on);
    void setHeaderAutoHeight(bool on) { m_header->setAutoHeight(on); }
    void setHeaderFiltering(bool on);
    void setFooterVisible(bool on);
    bool footerVisible() const { return m_footer; }
    void setGroupFootersVisible(bool on);
    bool groupFootersVisible() const { return m_groupFooters; }
    // The header menu also lists the columns to show or hide at once.
    void setQuickCustomization(bool on) { m_quickCustomization = on; }
    bool quickCustomization() const { return m_quickCustomization; }
    // At most this many columns are listed there (all when 0); the field chooser has the rest.
    void setQuickCustomizationLimit(int columns) { m_quickCustomizationLimit = columns; }
    int quickCustomizationLimit() const { return m_quickCustomizationLimit; }
    // The narrow column at the left that marks the current row and its state.
    void setRowIndicatorVisible(bool on);
    bool rowIndicatorVisible() const { return m_rowIndicatorOn; }
    GridRowIndicator *rowIndicator() const { return m_indicator; }

    void setFilterRowVisible(bool on, const QString &prompt = QString());
    void setNewItemRowVisible(bool on, const QString &prompt = QString(),
                              GridHeader::NewRowStart start = GridHeader::NewRowStart::OnTyping);
    // Filters: the filter row's and the header drop-downs' conditions per column, and the
    // filter builder's criteria; the view's filter is all of them joined by AND.
    void setFilterRowText(GridColumn *column, const QString &text);
    // The operator the filter row applies the column's text with ("like" until chosen).
    void setFilterRowOperator(GridColumn *column, core::filter::FilterOperator op);
    core::filter::FilterOperator filterRowOperator(GridColumn *column) const;
    void setColumnFilter(GridColumn *column, const core::filter::FilterNode &condition);
    void clearColumnFilter(GridColumn *column);
    void setCustomFilter(const core::filter::FilterCriteria &criteria);
    core::filter::FilterCriteria customFilter() const { return m_customFilter; }
    core::filter::FilterCriteria filterCriteria() const;
    void clearFilter();

    void setCellBackground(std::function<QBrush(int sourceRow, const GridColumn *column)> painter);

    // Column order, widths, visibility and sort under a settings key; filters are not kept.
    void storeLayout(QSettings &settings, const QString &key) const;
    void restoreLayout(QSettings &settings, const QString &key);

    void moveToNextCell();
    void bestFit(GridColumn *column);
    void bestFitAll();
    void showHeaderMenu(int logicalIndex, const QPoint &globalPos);
    void showFilterPopup(int logicalIndex, const QPoint &globalPos);
    void showFieldChooser();
    void startNewRow(const QString &typed);

signals:
    void buttonClicked(widgets::GridColumn *column, int button);
    void groupingChanged();
    void filterChanged();
    void footerVisibilityChanged(bool visible);
    void groupByBoxVisibilityChanged(bool visible);
    // A database error while moving the cursor or saving from the grid.
    void dataError(const QString &message);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void keyboardSearch(const QString &search) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void updateGeometries() override;

private:
    void applyColumn(GridColumn *column);
    void applyAllColumns();
    void afterReset();
    void followCursor();
    void composeFilter();
    void updateEditTriggers();
    void headerClicked(int logicalIndex);
    // The next shown column that can take the focus, -1 when there is none that way.
    int visualNeighbour(int logicalIndex, int step) const;
    bool canFocusColumn(int logicalIndex) const;
    QModelIndex nextCell(const QModelIndex &current, int step) const;
    QString groupSummaryText(const QModelIndex &group) const;
    std::optional<core::filter::FilterNode> filterRowCondition(GridColumn *column) const;
    QVariant typedValue(GridColumn *column, const QString &text) const;

    GridModel *m_model;
    GridHeader *m_header;
    GridDelegate *m_delegate;
    GridRowIndicator *m_indicator;
    bool m_rowIndicatorOn = false;
    bool m_placingIndicator = false;
    bool m_readOnly = false;
    bool m_incrementalSearch = false;
    bool m_enterNext = false;
    bool m_expandGroups = true;
    bool m_groupingAllowed = true;
    bool m_groupByBox = false;
    bool m_footer = false;
    bool m_groupFooters = false;
    bool m_quickCustomization = false;
    int m_quickCustomizationLimit = 0;
    bool m_following = false;
    bool m_expandOnShow = false;
    QString m_emptyText;
    QString m_searchText;
    QElapsedTimer m_searchTimer;
    QHash<GridColumn *, core::filter::FilterNode> m_columnFilters;
    QHash<GridColumn *, QString> m_rowFilterTexts;
    QHash<GridColumn *, core::filter::FilterOperator> m_rowFilterOperators;
    core::filter::FilterCriteria m_customFilter;
};

} // namespace widgets
