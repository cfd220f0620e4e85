#pragma once

#include "core/filter/FilterCriteria.h"
#include "db/Column.h"
#include "db/DataSet.h"
#include "widgets/grid/GridColumn.h"

#include <QAbstractItemModel>
#include <QList>

#include <functional>
#include <optional>
#include <vector>

namespace db {
class DataSetModel;
} // namespace db

namespace widgets {

// The rows a grid view shows: the rows of a data set's item model, filtered, sorted and
// grouped by columns. Without filter, sort or grouping it passes the source's rows
// straight through, fetched only as far as the view scrolls. A data set not yet read whole
// is filtered and sorted by the server instead, and its rows pass through as well (grouped
// here when grouping is asked for); otherwise this model works on all rows. Group rows are parents of the rows (or groups) below them. Fetching, the edit
// rules and the row count are the source model's; this model maps rows and columns, and
// reads values only through the source.
//
// It also carries the cursor as shown: the views, the navigator and the look-up dialog
// make a shown row current and step through the rows in the order they are shown, so the
// data set's row and the row marked on screen stay the same. A filter that hides the
// current row makes the first shown row current.
class GridModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum Role { GroupRowRole = Qt::UserRole + 1, GroupLevelRole, SourceRowRole, ColumnRole };
    enum class Step { First, Prior, Next, Last };

    explicit GridModel(QObject *parent = nullptr);

    void setDataSet(db::DataSet *dataSet);
    // For the window that owns the data set; views go through this model.
    db::DataSet *dataSet() const;
    db::DataSetModel *sourceModel() const { return m_source; }
    void setAutoEdit(bool on);
    bool autoEdit() const { return m_autoEdit; }
    void setReadOnly(bool on);

    void setColumns(const QList<GridColumn *> &columns);
    const QList<GridColumn *> &columns() const { return m_columns; }
    GridColumn *column(int index) const { return m_columns.value(index); }
    int columnOfField(const QString &field) const;
    // The data set's field index of a column, -1 when the data set has no such field.
    int fieldOf(int column) const;
    // The type of a column's field, none when the data set has no such field.
    std::optional<db::ColumnType> fieldType(int column) const;

    void setGrouping(const QList<int> &columns);
    QList<int> grouping() const { return m_grouping; }
    void setSortOrder(const QList<QPair<int, Qt::SortOrder>> &order);
    QList<QPair<int, Qt::SortOrder>> sortOrder() const { return m_sortOrder; }
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    void setFilter(const core::filter::FilterCriteria &filter);
    const core::filter::FilterCriteria &filter() const { return m_filter; }

    bool isGroupRow(const QModelIndex &index) const;
    // A cell of a merging column that shows the same text as the cell above it.
    bool mergedWithAbove(const QModelIndex &index) const;
    int sourceRow(const QModelIndex &index) const;
    QModelIndex indexOfSourceRow(int sourceRow, int column = 0) const;
    // Data rows shown (all rows below the groups), and the summary of a column over them;
    // over the rows of one group when a group index is given.
    int dataRowCount(const QModelIndex &group = {}) const;
    QVariant summary(int column, GridColumn::SummaryKind kind, const QModelIndex &group = {}) const;
    // The data rows in view order, for searching and walking.
    std::vector<int> sourceRowsInOrder() const;
    // A column's value in a source row.
    QVariant value(int sourceRow, int column) const;

    // The cursor.
    bool isActive() const;
    db::DataSet::State state() const;
    bool isEditing() const { return isActive() && state() != db::DataSet::State::Browse; }
    int currentSourceRow() const;
    // The current row's index, invalid when no shown row is current.
    QModelIndex currentIndex(int column = 0) const;
    // The current row's place among the shown data rows, -1 when it is not shown.
    int currentPosition() const;
    void setCurrent(int sourceRow);
    // Moves to the first, prior, next or last shown data row, posting an edited row first.
    void step(Step step);
    // Reads every row left before work that needs them all (grouping, a header filter list),
    // through the reader when one is set, which may show progress and offer to cancel.
    // False when it was cancelled; the rows read so far stay.
    using Reader = std::function<bool(db::DataSet &dataSet)>;
    void setReader(Reader reader) { m_reader = std::move(reader); }
    bool readAll();
    // Distinct values of a column over all rows (for header filter lists), sorted.
    QVariantList distinctValues(int column, int limit = -1) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // While held no more rows are offered, for views that would fetch without need.
    void setFetchHeld(bool on) { m_fetchHeld = on; }
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

signals:
    // Reading every row for the grouping was cancelled, so the rows are no longer grouped.
    void groupingDropped();
    void currentRowChanged(int sourceRow);
    void stateChanged(db::DataSet::State state);

private:
    struct Node
    {
        int parent = 0;
        int rowInParent = 0;
        int level = 0;
        QVariant value;
        std::vector<int> groups;
        std::vector<int> rows;
    };

    bool passThrough() const;
    bool placeOnServer();
    void dropServerFilter();
    bool forwarding() const { return passThrough() && !m_rebuilding; }
    void dropSource();
    void rebuild();
    void build();
    void buildGroups(int nodeIndex, std::vector<int> rows, int level);
    void resolveFields();
    void collectRows(int nodeIndex, std::vector<int> &out) const;
    void keepCurrentShown();
    QVariant sortKey(int sourceRow, int column) const;
    int nodeIndexOf(const QModelIndex &parent) const;
    int passRowCount() const;

    void sourceRowsInserted(int first, int last);
    void sourceRowsRemoved();
    void sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);

    db::DataSetModel *m_source = nullptr;
    bool m_autoEdit = true;
    bool m_readOnly = false;
    QList<GridColumn *> m_columns;
    std::vector<int> m_fields;
    QList<int> m_grouping;
    QList<QPair<int, Qt::SortOrder>> m_sortOrder;
    core::filter::FilterCriteria m_filter;

    std::vector<Node> m_nodes; // 0 is the root
    std::vector<int> m_rowNode; // source row -> node holding it, -1 when filtered out
    std::vector<int> m_rowPos; // source row -> its place in that node
    std::vector<int> m_order; // shown data rows in view order
    std::vector<int> m_orderPos; // source row -> its place in m_order, -1 when hidden
    bool m_rebuilding = false;
    bool m_onServer = false; // the data set filters and sorts on the server
    Reader m_reader;
    bool m_fetchHeld = false;
    int m_pinnedRow = -1;
    db::DataSet::State m_lastState = db::DataSet::State::Inactive;
};

} // namespace widgets
