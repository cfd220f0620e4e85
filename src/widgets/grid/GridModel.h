#pragma once

#include "core/filter/FilterCriteria.h"
#include "db/Column.h"
#include "widgets/grid/GridColumn.h"

#include <QAbstractItemModel>
#include <QList>

#include <optional>
#include <vector>

namespace db {
class DataSet;
class DataSetModel;
} // namespace db

namespace widgets {

// The rows a grid view shows: the rows of a data set's item model, filtered, sorted and
// grouped by columns. Without filter, sort or grouping it passes the source's rows
// straight through, fetched only as far as the view scrolls; otherwise it works on all
// rows. Group rows are parents of the rows (or groups) below them. Fetching, the edit
// rules and the row count are the source model's; this model maps rows and columns.
class GridModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum Role { GroupRowRole = Qt::UserRole + 1, GroupLevelRole, SourceRowRole, ColumnRole };

    explicit GridModel(QObject *parent = nullptr);

    void setDataSet(db::DataSet *dataSet);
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
    int sourceRow(const QModelIndex &index) const;
    QModelIndex indexOfSourceRow(int sourceRow, int column = 0) const;
    // Data rows shown (all rows below the groups), and the summary of a column over them;
    // over the rows of one group when a group index is given.
    int dataRowCount(const QModelIndex &group = {}) const;
    QVariant summary(int column, GridColumn::SummaryKind kind, const QModelIndex &group = {}) const;
    // The rows in view order, for searching and walking.
    std::vector<int> sourceRowsInOrder() const;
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
    bool forwarding() const { return passThrough() && !m_rebuilding; }
    void dropSource();
    void rebuild();
    void build();
    void buildGroups(int nodeIndex, std::vector<int> rows, int level);
    void resolveFields();
    void collectRows(int nodeIndex, std::vector<int> &out) const;
    int nodeIndexOf(const QModelIndex &parent) const;
    int passRowCount() const;
    QVariant sourceValue(int sourceRow, int column) const;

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
    bool m_rebuilding = false;
    bool m_fetchHeld = false;
    int m_pinnedRow = -1;
};

} // namespace widgets
