/*
 * Presents a db::DataSetModel as a flat list or a grouped tree whose rows can be filtered, sorted
 * and grouped. With no grouping, and either no sort or filter or one the server took, rows pass
 * straight through by source row. Otherwise build() loads every row, filters it with
 * FilterMatcher, stable-sorts by the column keys and splits the rows into nested group nodes in
 * m_nodes. It also records each source row's node, its position and the overall display order.
 * Each index carries a node index in internalId, with kRowFlag marking data rows as opposed to
 * group rows. Source signals are forwarded as inserts and removes while passing through and cause
 * a rebuild otherwise, and m_rebuilding keeps a reset caused by build() itself from nesting
 * another.
 */
#include "widgets/grid/GridModel.h"

#include "core/filter/FilterMatcher.h"
#include "db/DataSet.h"
#include "db/DataSetModel.h"
#include "db/Error.h"

#include <QHash>

#include <algorithm>

namespace widgets {

namespace {

// Marks an internal id as a data row, with the lower bits holding the node whose rows it lists; a
// group row's id is its node index alone. On a 64-bit build this is bit 62, so node 3 gives data
// rows the id 3 | kRowFlag and its own group row the id 3.
constexpr quintptr kRowFlag = quintptr(1) << (sizeof(quintptr) * 8 - 2);

// A default QVariant and a valid variant holding null both count as null.
bool isNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

// Nulls first, then by value.
int compareValues(const QVariant &a, const QVariant &b)
{
    // Two nulls compare equal and a null is less than any value, so ascending sorts put nulls
    // first and descending ones, which invert the result, put them last.
    const bool na = isNull(a), nb = isNull(b);
    if (na || nb)
        return na == nb ? 0 : na ? -1 : 1;
    // Strings compare without case, so "abc" and "ABC" give 0 and stay in source order under a
    // stable sort.
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
        return a.toString().compare(b.toString(), Qt::CaseInsensitive);
    // Other types use QVariant's own ordering; when it reports the pair as unordered, their string
    // forms are compared with case instead.
    const QPartialOrdering order = QVariant::compare(a, b);
    if (order == QPartialOrdering::Less)
        return -1;
    if (order == QPartialOrdering::Greater)
        return 1;
    if (order == QPartialOrdering::Equivalent)
        return 0;
    return a.toString().compare(b.toString());
}

// Groups by string form, so an integer 1 and the text "1" fall into one group, and all nulls share
// one fixed key and thus one group.
QString groupKey(const QVariant &v)
{
    return isNull(v) ? QStringLiteral("\x01") : v.toString();
}

} // namespace

GridModel::GridModel(QObject *parent) : QAbstractItemModel(parent)
{
    // Node 0 is the root and exists even with no data set, so index() and rowCount() can look it
    // up for an invalid parent.
    m_nodes.emplace_back();
}

void GridModel::setDataSet(db::DataSet *dataSet)
{
    // Giving the same data set again does nothing; any other value replaces the wrapper model
    // inside a single reset.
    if (m_source && &m_source->dataSet() == dataSet)
        return;
    beginResetModel();
    dropSource();
    if (dataSet) {
        // The wrapper is a child of this model and deleted in dropSource; the state is remembered
        // so the stateChanged handler can tell when an edit ended.
        m_source = new db::DataSetModel(*dataSet, this);
        m_lastState = dataSet->state();
        m_source->setAutoEdit(m_autoEdit);
        m_source->setReadOnly(m_readOnly);
        // A data set that runs again for the server's filter does so inside this model's reset.
        connect(m_source, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
            // While build() runs (m_rebuilding), this model's own begin/endResetModel already
            // surrounds the source reset, so no second reset is begun.
            if (!m_rebuilding)
                beginResetModel();
        });
        connect(m_source, &QAbstractItemModel::modelReset, this, [this] {
            if (m_rebuilding)
                return;
            // A reset the source starts on its own is mirrored: the tree is rebuilt, the reset
            // ended, and the cursor moved onto a shown row if the filter hides it.
            build();
            endResetModel();
            keepCurrentShown();
        });
        connect(m_source, &db::DataSetModel::currentRowChanged, this, &GridModel::currentRowChanged);
        connect(m_source, &db::DataSetModel::stateChanged, this, [this](db::DataSet::State state) {
            // A dropped new row leaves the cursor on a neighbour that the filter may hide.
            const bool ended = m_lastState != db::DataSet::State::Browse &&
                m_lastState != db::DataSet::State::Inactive && state == db::DataSet::State::Browse;
            m_lastState = state;
            if (ended)
                keepCurrentShown();
            emit stateChanged(state);
        });
        connect(m_source, &QAbstractItemModel::rowsAboutToBeInserted, this,
                [this](const QModelIndex &, int first, int last) {
                    // Insert and remove notices are passed on only while forwarding() holds;
                    // otherwise sourceRowsInserted and sourceRowsRemoved rebuild the tree instead.
                    if (forwarding())
                        beginInsertRows({}, first, last);
                });
        connect(m_source, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex &, int first, int last) { sourceRowsInserted(first, last); });
        connect(m_source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [this](const QModelIndex &, int first, int last) {
                    if (forwarding())
                        beginRemoveRows({}, first, last);
                });
        connect(m_source, &QAbstractItemModel::rowsRemoved, this, &GridModel::sourceRowsRemoved);
        connect(m_source, &QAbstractItemModel::dataChanged, this, &GridModel::sourceDataChanged);
        // When the data set is destroyed, the model falls back to having no source, inside a reset
        // of its own.
        connect(dataSet, &QObject::destroyed, this, [this] {
            beginResetModel();
            dropSource();
            build();
            endResetModel();
        });
    }
    // Also runs with a null data set, leaving only the empty root.
    build();
    endResetModel();
}

void GridModel::dropSource()
{
    if (!m_source)
        return;
    // Cuts the data set's destroyed handler; deleting the wrapper, a QObject, drops its own
    // connections to this model.
    disconnect(&m_source->dataSet(), nullptr, this, nullptr);
    delete m_source;
    m_source = nullptr;
}

db::DataSet *GridModel::dataSet() const
{
    return m_source ? &m_source->dataSet() : nullptr;
}

// The flag is kept so that a data set set later receives it in setDataSet.
void GridModel::setAutoEdit(bool on)
{
    m_autoEdit = on;
    if (m_source)
        m_source->setAutoEdit(on);
}

void GridModel::setReadOnly(bool on)
{
    m_readOnly = on;
    if (m_source)
        m_source->setReadOnly(on);
}

// The old columns' change signals are cut first. Grouping and sort hold column positions, so both
// are cleared along with the new list.
void GridModel::setColumns(const QList<GridColumn *> &columns)
{
    for (GridColumn *column : std::as_const(m_columns))
        disconnect(column, nullptr, this, nullptr);
    beginResetModel();
    m_columns = columns;
    m_grouping.clear();
    m_sortOrder.clear();
    build();
    endResetModel();
    for (int i = 0; i < m_columns.size(); ++i) {
        // The pointer is captured rather than i, and its position is looked up on each change; -1
        // means it is no longer listed and no header update is sent.
        connect(m_columns[i], &GridColumn::changed, this, [this, column = m_columns[i]] {
            const int c = m_columns.indexOf(column);
            if (c >= 0)
                emit headerDataChanged(Qt::Horizontal, c, c);
        });
    }
}

int GridModel::columnOfField(const QString &field) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        // Field names match without case; the first matching column wins and -1 means none.
        if (m_columns[i]->fieldName().compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int GridModel::fieldOf(int column) const
{
    // m_fields is refilled by resolveFields on each build; columns out of range or bound to no
    // field give -1.
    return column >= 0 && size_t(column) < m_fields.size() ? m_fields[size_t(column)] : -1;
}

std::optional<db::ColumnType> GridModel::fieldType(int column) const
{
    const int field = fieldOf(column);
    if (field < 0 || !m_source)
        return std::nullopt;
    return m_source->fieldType(field);
}

void GridModel::setGrouping(const QList<int> &columns)
{
    m_grouping.clear();
    // Unknown and non-groupable columns are dropped; the list order is the nesting order, the
    // first column forming the outermost level under the root.
    for (int c : columns) {
        if (GridColumn *col = column(c); col && col->isGroupable())
            m_grouping.append(c);
    }
    rebuild();
}

bool GridModel::readAll()
{
    // With nothing left to read this succeeds. A reader callback, when set, does the reading and
    // its result is passed back; without one every row is fetched at once.
    if (!isActive() || m_source->dataSet().allFetched())
        return true;
    if (m_reader)
        return m_reader(m_source->dataSet());
    m_source->fetchAll();
    return true;
}

void GridModel::setSortOrder(const QList<QPair<int, Qt::SortOrder>> &order)
{
    m_sortOrder.clear();
    // Only sortable columns are kept, in the given order, the first being the primary key.
    for (const auto &entry : order) {
        if (GridColumn *col = column(entry.first); col && col->isSortable())
            m_sortOrder.append(entry);
    }
    rebuild();
}

void GridModel::sort(int column, Qt::SortOrder order)
{
    // A negative column clears sorting; otherwise a single-column sort replaces any multi-column
    // order.
    if (column < 0)
        setSortOrder({});
    else
        setSortOrder({{column, order}});
}

void GridModel::setFilter(const core::filter::FilterCriteria &filter)
{
    m_filter = filter;
    rebuild();
}

bool GridModel::passThrough() const
{
    // Grouping always needs the local tree, even when the server filtered; without it rows pass
    // through if there is nothing to apply or m_onServer says the server applied it.
    return m_grouping.isEmpty() && ((m_sortOrder.isEmpty() && m_filter.isEmpty()) || m_onServer);
}

bool GridModel::placeOnServer()
{
    // Hands the filter and sort to the data set to rerun on the server, returning false whenever
    // the rows must be handled here. It is tried only with a sort or filter, no row under edit, a
    // data set that can filter on the server, and either rows still unfetched or a server filter
    // already set.
    db::DataSet &dataSet = m_source->dataSet();
    // Rows already held whole are filtered here as always.
    const bool wanted = !(m_sortOrder.isEmpty() && m_filter.isEmpty()) && !dataSet.isEditing() &&
        (!dataSet.allFetched() || dataSet.hasServerFilter()) && dataSet.canFilterOnServer();
    if (!wanted)
        return false;
    const auto serverFieldOf = [&dataSet](const QString &name) { return dataSet.serverField(name); };
    // When build yields no server filter, the filter is applied here instead.
    const std::optional<core::filter::ServerFilter> filter = core::filter::ServerFilter::build(m_filter, serverFieldOf);
    if (!filter)
        return false;
    QList<QPair<core::filter::ServerFilter::Field, Qt::SortOrder>> keys;
    // Sort columns bound to no field are skipped, but one sorted by display text or with no server
    // field makes the whole request local, since only the local sort can order by shown text.
    for (const auto &[column, order] : std::as_const(m_sortOrder)) {
        if (fieldOf(column) < 0)
            continue;
        const auto field = dataSet.serverField(m_columns[column]->fieldName());
        if (!field || m_columns[column]->sortsByDisplayText())
            return false;
        keys.append({*field, order});
    }
    const QString order = core::filter::ServerFilter::orderBy(keys);
    // Nothing reruns when the data set already has exactly this condition, parameters and order.
    if (dataSet.hasServerFilter(filter->condition(), filter->parameters(), order))
        return true;
    // The row that was current stays so when it is among the first rows shown.
    QVector<QVariant> current;
    // Saves every field value of the current row, or nothing when there is none, so the same row
    // can be found after the query reruns.
    for (int f = 0; dataSet.recNo() >= 0 && f < dataSet.fieldCount(); ++f)
        current << dataSet.value(f);
    try {
        dataSet.setServerFilter(filter->condition(), filter->parameters(), order);
    } catch (const db::Error &) {
        // The server would not take it (an aliased table, say): the rows are filtered here.
        return false;
    }
    // Moves to the first row whose fields all equal the saved ones; when none matches, no move is
    // made.
    for (int row = 0; !current.isEmpty() && row < dataSet.recordCount(); ++row) {
        bool same = true;
        for (int f = 0; same && f < current.size(); ++f)
            same = dataSet.valueAt(row, f) == current[f];
        if (same) {
            dataSet.moveTo(row);
            break;
        }
    }
    return true;
}

void GridModel::dropServerFilter()
{
    db::DataSet &dataSet = m_source->dataSet();
    // Cleared only when one is set and no row is under edit.
    if (dataSet.hasServerFilter() && !dataSet.isEditing())
        dataSet.clearServerFilter();
}

// Applies the current grouping, sort and filter by rebuilding the tree inside resets, then keeps
// the cursor on a shown row.
void GridModel::rebuild()
{
    if (isActive() && m_source->isEditing() &&
        (m_source->dataSet().hasServerFilter() ||
         (!m_source->dataSet().allFetched() &&
          !(m_grouping.isEmpty() && m_sortOrder.isEmpty() && m_filter.isEmpty())))) {
        // The server filters the rows it holds: an edited row is posted first. One that cannot
        // be posted stays in edit, and the rows are filtered here as before.
        try {
            m_source->checkBrowseMode();
        } catch (const db::Error &) {}
    }
    // A copy is kept because the grouping is cleared for the first pass and restored only once
    // every row was read.
    const QList<int> grouping = m_grouping;
    if (!grouping.isEmpty() && isActive() &&
        (!m_source->dataSet().allFetched() || m_source->dataSet().hasServerFilter())) {
        // First without the grouping: the server's filter is placed and its rows pass through
        // while every one of them is read.
        m_grouping.clear();
        beginResetModel();
        build();
        endResetModel();
        // When reading fails, the grouping stays cleared, the first pass's ungrouped tree remains,
        // and groupingDropped tells the view.
        if (!readAll()) {
            emit groupingDropped();
            keepCurrentShown();
            return;
        }
        m_grouping = grouping;
    }
    // Final pass, with the grouping restored when it was cleared above.
    beginResetModel();
    build();
    endResetModel();
    keepCurrentShown();
}

void GridModel::keepCurrentShown()
{
    // The cursor is left alone when editing, passing through, with no shown rows, or when the
    // current row is shown. Otherwise the first shown row becomes current: with order {2,5,9} and
    // row 7 hidden, row 2 is chosen.
    if (!isActive() || m_source->isEditing() || passThrough() || m_order.empty() || currentPosition() >= 0)
        return;
    m_source->setCurrentRow(m_order.front());
}

void GridModel::resolveFields()
{
    // Each column starts unresolved at -1, so an inactive source leaves every column without a
    // field.
    m_fields.assign(size_t(m_columns.size()), -1);
    if (!isActive())
        return;
    for (int i = 0; i < m_columns.size(); ++i)
        m_fields[size_t(i)] = m_source->fieldIndex(m_columns[i]->fieldName());
}

void GridModel::build()
{
    // The whole previous tree and its lookup tables are dropped, so earlier indexes no longer
    // apply; callers wrap this in begin/endResetModel.
    m_nodes.assign(1, Node());
    m_rowNode.clear();
    m_rowPos.clear();
    m_order.clear();
    m_orderPos.clear();
    resolveFields();
    m_onServer = false;
    if (!isActive())
        return;
    // Inside this model's reset: the data set running again must not start another.
    m_rebuilding = true;
    m_onServer = placeOnServer();
    if (!m_onServer)
        dropServerFilter();
    m_rebuilding = false;
    // Passing through there is no tree: indexes use source rows directly and node 0 stays empty.
    if (passThrough())
        return;
    const db::DataSetModel *source = m_source;
    // All rows are loaded because filtering, sorting and grouping must see each of them; the flag
    // keeps a reset this causes from beginning another.
    m_rebuilding = true;
    m_source->fetchAll();
    m_rebuilding = false;
    const int count = m_source->rowCount();

    std::vector<int> rows;
    rows.reserve(size_t(count));
    if (m_filter.isEmpty()) {
        for (int r = 0; r < count; ++r)
            rows.push_back(r);
    } else {
        const core::filter::FilterMatcher matcher(m_filter,
                                                  [source](const QString &name) { return source->fieldIndex(name); });
        // The row under edit and a just-inserted row (m_pinnedRow) are kept even when the filter
        // rejects them, so they stay in sight; the pin holds for this build only.
        const int editing = source->isEditing() ? source->currentRow() : -1;
        for (int r = 0; r < count; ++r) {
            if (r == m_pinnedRow || r == editing || matcher.matches([source, r](int f) { return source->value(r, f); }))
                rows.push_back(r);
        }
    }
    m_pinnedRow = -1;

    if (!m_sortOrder.isEmpty()) {
        // Keys are computed once per sort column and indexed by source row; rows the filter
        // dropped keep empty slots that are never read.
        std::vector<std::vector<QVariant>> keys;
        std::vector<bool> descending;
        for (const auto &[column, order] : std::as_const(m_sortOrder)) {
            const int field = fieldOf(column);
            // Sort columns without a field add no key, so a sort made only of such columns leaves
            // the filtered order unchanged.
            if (field < 0)
                continue;
            std::vector<QVariant> k(static_cast<size_t>(count));
            for (int r : rows)
                k[size_t(r)] = sortKey(r, column);
            keys.push_back(std::move(k));
            descending.push_back(order == Qt::DescendingOrder);
        }
        // A stable sort keeps source order among rows equal on every key. Example: rows 0, 1, 2
        // with keys "b", "a", "B" ascending come out as 1, 0, 2, since "b" and "B" compare equal
        // and row 0 came first.
        std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
            for (size_t i = 0; i < keys.size(); ++i) {
                const int c = compareValues(keys[i][size_t(a)], keys[i][size_t(b)]);
                if (c != 0)
                    return descending[i] ? c > 0 : c < 0;
            }
            return false;
        });
    }

    // Splits the sorted rows into group nodes under the root; at each leaf the rows keep their
    // sorted order.
    buildGroups(0, std::move(rows), 0);

    // Maps each shown source row to its leaf node and position there; filtered-out rows keep -1,
    // which indexOfSourceRow treats as not shown.
    m_rowNode.assign(size_t(count), -1);
    m_rowPos.assign(size_t(count), -1);
    for (size_t n = 0; n < m_nodes.size(); ++n) {
        const auto &nodeRows = m_nodes[n].rows;
        for (size_t i = 0; i < nodeRows.size(); ++i) {
            m_rowNode[size_t(nodeRows[i])] = int(n);
            m_rowPos[size_t(nodeRows[i])] = int(i);
        }
    }
    // m_order lists shown rows in display order and m_orderPos is its inverse, used by step() and
    // currentPosition().
    collectRows(0, m_order);
    m_orderPos.assign(size_t(count), -1);
    for (size_t i = 0; i < m_order.size(); ++i)
        m_orderPos[size_t(m_order[i])] = int(i);
}

QVariant GridModel::sortKey(int sourceRow, int column) const
{
    const QVariant v = value(sourceRow, column);
    GridColumn *col = m_columns.value(column);
    // A column that sorts by display text uses its shown text, with nulls kept null so they still
    // sort first; otherwise the raw value is used.
    if (!col || !col->sortsByDisplayText())
        return v;
    return isNull(v) ? QVariant() : QVariant(col->displayText(v));
}

void GridModel::buildGroups(int nodeIndex, std::vector<int> rows, int level)
{
    // A grouping column with no field is skipped by moving to the next level; past the last level
    // the rows are stored in this node as its leaves.
    const int field = level < m_grouping.size() ? fieldOf(m_grouping[level]) : -1;
    if (level >= m_grouping.size() || field < 0) {
        if (level < m_grouping.size())
            return buildGroups(nodeIndex, std::move(rows), level + 1);
        m_nodes[size_t(nodeIndex)].rows = std::move(rows);
        return;
    }
    // Buckets receive rows in sorted order, so rows inside each group stay sorted, and the first
    // value met stands for the whole bucket.
    QHash<QString, int> bucketOf;
    std::vector<std::vector<int>> buckets;
    std::vector<QVariant> values;
    for (int r : rows) {
        const QVariant v = m_source->value(r, field);
        const QString key = groupKey(v);
        auto it = bucketOf.find(key);
        if (it == bucketOf.end()) {
            it = bucketOf.insert(key, int(buckets.size()));
            buckets.emplace_back();
            values.push_back(v);
        }
        buckets[size_t(*it)].push_back(r);
    }
    std::vector<int> order(buckets.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    // Groups sort ascending by value unless the grouping column also appears in the sort order as
    // descending; a later entry for the same column overrides an earlier one.
    bool descending = false;
    for (const auto &[column, sortOrder] : std::as_const(m_sortOrder)) {
        if (column == m_grouping[level])
            descending = sortOrder == Qt::DescendingOrder;
    }
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const int c = compareValues(values[size_t(a)], values[size_t(b)]);
        return descending ? c > 0 : c < 0;
    });
    // Each child node is appended before recursing, so it gets a larger index than its parent;
    // rowInParent is its place in the sorted group order.
    for (size_t i = 0; i < order.size(); ++i) {
        Node node;
        node.parent = nodeIndex;
        node.rowInParent = int(i);
        node.level = level;
        node.value = values[size_t(order[i])];
        const int child = int(m_nodes.size());
        m_nodes.push_back(std::move(node));
        m_nodes[size_t(nodeIndex)].groups.push_back(child);
        buildGroups(child, std::move(buckets[size_t(order[i])]), level + 1);
    }
}

int GridModel::nodeIndexOf(const QModelIndex &parent) const
{
    // An invalid parent means the root; a data row has no children, hence -1.
    if (!parent.isValid())
        return 0;
    const quintptr id = parent.internalId();
    if (id & kRowFlag)
        return -1;
    return int(id);
}

bool GridModel::isGroupRow(const QModelIndex &index) const
{
    return index.isValid() && !(index.internalId() & kRowFlag);
}

bool GridModel::mergedWithAbove(const QModelIndex &index) const
{
    GridColumn *col = m_columns.value(index.column());
    // Only data rows of a merging column, never the first row under a parent, can merge with the
    // row above.
    if (!col || !col->mergesEqualCells() || index.row() == 0 || isGroupRow(index))
        return false;
    const QModelIndex above = this->index(index.row() - 1, index.column(), index.parent());
    const int row = sourceRow(index), aboveRow = sourceRow(above);
    if (row < 0 || aboveRow < 0)
        return false;
    // Cells merge when their display texts match, even if the raw values differ.
    return col->displayText(value(row, index.column())) == col->displayText(value(aboveRow, index.column()));
}

int GridModel::sourceRow(const QModelIndex &index) const
{
    if (!index.isValid() || !(index.internalId() & kRowFlag))
        return -1;
    const int node = int(index.internalId() & ~kRowFlag);
    // Passing through, the row number is the source row; otherwise it indexes the leaf's row list,
    // and rows out of range give -1.
    if (node == 0 && passThrough())
        return index.row() < passRowCount() ? index.row() : -1;
    const auto &rows = m_nodes[size_t(node)].rows;
    return index.row() < int(rows.size()) ? rows[size_t(index.row())] : -1;
}

QModelIndex GridModel::indexOfSourceRow(int sourceRow, int column) const
{
    if (sourceRow < 0)
        return {};
    // Passing through, the index is built from the source row directly under the root.
    if (passThrough())
        return sourceRow < passRowCount() ? createIndex(sourceRow, column, kRowFlag) : QModelIndex();
    if (size_t(sourceRow) >= m_rowNode.size() || m_rowNode[size_t(sourceRow)] < 0)
        return {};
    return createIndex(m_rowPos[size_t(sourceRow)], column, quintptr(m_rowNode[size_t(sourceRow)]) | kRowFlag);
}

QModelIndex GridModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= columnCount())
        return {};
    const int n = nodeIndexOf(parent);
    // Only column 0 of a group row has children.
    if (n < 0 || (parent.isValid() && parent.column() != 0))
        return {};
    const Node &node = m_nodes[size_t(n)];
    // A node with groups lists its groups, whose indexes carry the child node index without
    // kRowFlag; a leaf lists data rows.
    if (!node.groups.empty())
        return row < int(node.groups.size()) ? createIndex(row, column, quintptr(node.groups[size_t(row)]))
                                             : QModelIndex();
    // rowCount covers pass-through, where the root stores no rows.
    if (row >= rowCount(parent))
        return {};
    return createIndex(row, column, quintptr(n) | kRowFlag);
}

QModelIndex GridModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return {};
    const quintptr id = child.internalId();
    // A data row's parent is its leaf node and a group's parent is stored in its node; the root
    // maps to an invalid index, any other node to column 0 at its rowInParent.
    const int node = (id & kRowFlag) ? int(id & ~kRowFlag) : m_nodes[size_t(id)].parent;
    if (node == 0)
        return {};
    return createIndex(m_nodes[size_t(node)].rowInParent, 0, quintptr(node));
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    const int n = nodeIndexOf(parent);
    if (n < 0)
        return 0;
    // Passing through, the root reports the source's row count since it stores no rows then.
    if (n == 0 && passThrough())
        return passRowCount();
    const Node &node = m_nodes[size_t(n)];
    return int(node.groups.empty() ? node.rows.size() : node.groups.size());
}

int GridModel::columnCount(const QModelIndex &) const
{
    return int(m_columns.size());
}

bool GridModel::hasChildren(const QModelIndex &parent) const
{
    return rowCount(parent) > 0;
}

int GridModel::passRowCount() const
{
    // Counts only the rows the source holds now; more may be fetched later while passing through.
    return m_source ? m_source->rowCount() : 0;
}

QVariant GridModel::value(int sourceRow, int column) const
{
    const int field = fieldOf(column);
    // Unbound columns and rows outside the source give an invalid value.
    if (field < 0 || sourceRow < 0 || sourceRow >= m_source->rowCount())
        return {};
    return m_source->value(sourceRow, field);
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    GridColumn *col = m_columns.value(index.column());
    if (isGroupRow(index)) {
        const Node &node = m_nodes[size_t(index.internalId())];
        switch (role) {
        case GroupRowRole: return true;
        case GroupLevelRole: return node.level;
        case Qt::DisplayRole: {
            // Group text appears only in column 0, as "Caption : value".
            if (index.column() != 0)
                return {};
            // The grouping column is found by the node's level, the grouping position it was split
            // at.
            GridColumn *groupColumn = m_columns.value(m_grouping.value(node.level));
            const QString value = groupColumn ? groupColumn->displayText(node.value) : node.value.toString();
            // A group column captioned with nothing shows its values alone.
            if (!groupColumn || groupColumn->caption().isEmpty())
                return value;
            return groupColumn->caption() + QStringLiteral(" : ") + value;
        }
        case Qt::EditRole: return node.value;
        default: return {};
        }
    }
    const int row = sourceRow(index);
    if (row < 0 || !col)
        return {};
    switch (role) {
    case Qt::DisplayRole: return col->displayText(value(row, index.column()));
    case Qt::EditRole: return value(row, index.column());
    case Qt::CheckStateRole:
        if (col->editorKind() != GridColumn::EditorKind::CheckBox)
            return {};
        // Checked when the value's string form equals the checked value's, so integer 1 matches
        // "1"; anything else, null included, is unchecked.
        return value(row, index.column()).toString() == col->checkedValue().toString() ? Qt::Checked : Qt::Unchecked;
    case Qt::DecorationRole:
        // Shows the icon of the first image item whose value has the same string form as the cell.
        if (col->editorKind() == GridColumn::EditorKind::ImageCombo) {
            const QString shown = value(row, index.column()).toString();
            for (const auto &item : col->imageItems()) {
                if (item.value.toString() == shown)
                    return item.icon;
            }
        }
        return {};
    case Qt::TextAlignmentRole: return int(col->alignment());
    case GroupRowRole: return false;
    case SourceRowRole: return row;
    case ColumnRole: return index.column();
    default: return {};
    }
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const int row = sourceRow(index);
    const int field = fieldOf(index.column());
    GridColumn *col = m_columns.value(index.column());
    // Group rows, unbound columns and read-only columns reject edits.
    if (row < 0 || field < 0 || !col || col->isReadOnly())
        return false;
    QVariant stored = value;
    // Text is upper-cased when the column asks; a check-state edit then replaces the value with
    // the column's checked or unchecked value.
    if (col->upperCase() && value.typeId() == QMetaType::QString)
        stored = value.toString().toUpper();
    if (role == Qt::CheckStateRole)
        stored = value.toInt() == Qt::Checked ? col->checkedValue() : col->uncheckedValue();
    else if (role != Qt::EditRole)
        return false;
    // Written through the source model, so its own read-only and edit rules also apply.
    return m_source->setData(m_source->index(row, field), stored, Qt::EditRole);
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_columns[section]->caption();
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (isGroupRow(index))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    const int row = sourceRow(index);
    const int field = fieldOf(index.column());
    GridColumn *col = m_columns.value(index.column());
    // A data cell is editable only when both the column and the source cell allow it.
    if (row >= 0 && field >= 0 && col && !col->isReadOnly() &&
        (m_source->flags(m_source->index(row, field)) & Qt::ItemIsEditable))
        result |= Qt::ItemIsEditable;
    return result;
}

bool GridModel::canFetchMore(const QModelIndex &parent) const
{
    // Incremental fetching runs only at the top level while passing through, since a built tree
    // already holds every row, and not while m_fetchHeld is set.
    return !parent.isValid() && !m_fetchHeld && passThrough() && m_source && m_source->canFetchMore({});
}

void GridModel::fetchMore(const QModelIndex &parent)
{
    if (canFetchMore(parent))
        m_source->fetchMore({});
}

void GridModel::sourceRowsInserted(int first, int last)
{
    // While forwarding, this closes the insert begun in the rowsAboutToBeInserted handler.
    if (forwarding()) {
        endInsertRows();
        return;
    }
    // With a filter, sort or grouping all rows are loaded, so rows come only as a new
    // row (current, though not yet in insert state) or from a fetch while opening, which
    // a reset follows. A new row stays in sight even where the filter would hide it.
    if (m_rebuilding || first != last || m_source->currentRow() != first)
        return;
    // The pin makes the next build keep this row even when the filter would drop it.
    m_pinnedRow = first;
    rebuild();
}

void GridModel::sourceRowsRemoved()
{
    // Outside forwarding, a removal rebuilds the tree because the stored row numbers and positions
    // shift.
    if (forwarding())
        endRemoveRows();
    else
        rebuild();
}

void GridModel::sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    if (m_columns.isEmpty())
        return;
    // Each changed source row is mapped to its shown index and reported across all columns; rows
    // not shown send nothing.
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        const QModelIndex first = indexOfSourceRow(row, 0);
        if (first.isValid())
            emit dataChanged(first, first.siblingAtColumn(columnCount() - 1));
    }
}

void GridModel::collectRows(int nodeIndex, std::vector<int> &out) const
{
    const Node &node = m_nodes[size_t(nodeIndex)];
    // A node's own rows come before its children's, so the result follows display order.
    out.insert(out.end(), node.rows.begin(), node.rows.end());
    for (int child : node.groups)
        collectRows(child, out);
}

std::vector<int> GridModel::sourceRowsInOrder() const
{
    // Passing through, every source row in source order, e.g. 4 rows give {0, 1, 2, 3}.
    if (!passThrough())
        return m_order;
    std::vector<int> rows(static_cast<size_t>(passRowCount()));
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = int(i);
    return rows;
}

bool GridModel::isActive() const
{
    return m_source && m_source->isActive();
}

db::DataSet::State GridModel::state() const
{
    return m_source ? m_source->state() : db::DataSet::State::Inactive;
}

int GridModel::currentSourceRow() const
{
    return isActive() ? m_source->currentRow() : -1;
}

QModelIndex GridModel::currentIndex(int column) const
{
    return currentPosition() >= 0 ? indexOfSourceRow(currentSourceRow(), column) : QModelIndex();
}

int GridModel::currentPosition() const
{
    // The current row's place in display order, or -1 when there is none or the filter hides it.
    const int row = currentSourceRow();
    if (row < 0)
        return -1;
    if (passThrough())
        return row < passRowCount() ? row : -1;
    return size_t(row) < m_orderPos.size() ? m_orderPos[size_t(row)] : -1;
}

void GridModel::setCurrent(int sourceRow)
{
    if (isActive() && sourceRow >= 0 && sourceRow != m_source->currentRow())
        m_source->setCurrentRow(sourceRow);
}

void GridModel::step(Step step)
{
    if (!isActive())
        return;
    // Posting or dropping the edited row may add, move or remove rows; the order is read after.
    m_source->checkBrowseMode();
    // Passing through, steps move by source row, and Last fetches all rows first so it lands on
    // the final one.
    if (passThrough()) {
        const int row = m_source->currentRow();
        switch (step) {
        case Step::First: m_source->setCurrentRow(0); break;
        case Step::Prior:
            if (row > 0)
                m_source->setCurrentRow(row - 1);
            break;
        case Step::Next:
            if (row >= 0)
                m_source->setCurrentRow(row + 1);
            break;
        case Step::Last:
            m_source->fetchAll();
            if (m_source->rowCount() > 0)
                m_source->setCurrentRow(m_source->rowCount() - 1);
            break;
        }
        return;
    }
    if (m_order.empty())
        return;
    const int last = int(m_order.size()) - 1;
    const int at = currentPosition();
    int target = 0;
    switch (step) {
    case Step::First: target = 0; break;
    // Steps move through m_order and clamp at its ends; a hidden current row sends Prior and Next
    // to the first shown row. With order {4, 1, 7} and row 1 current, Next selects 7, and Next
    // again stays on 7.
    case Step::Prior: target = at < 0 ? 0 : qMax(at - 1, 0); break;
    case Step::Next: target = at < 0 ? 0 : qMin(at + 1, last); break;
    case Step::Last: target = last; break;
    }
    m_source->setCurrentRow(m_order[size_t(target)]);
}

int GridModel::dataRowCount(const QModelIndex &group) const
{
    // An invalid index means all shown rows; a group counts the data rows at every depth under it.
    if (!group.isValid())
        return passThrough() ? passRowCount() : int(m_order.size());
    const int n = nodeIndexOf(group);
    if (n < 0)
        return 0;
    std::vector<int> rows;
    collectRows(n, rows);
    return int(rows.size());
}

QVariant GridModel::summary(int column, GridColumn::SummaryKind kind, const QModelIndex &group) const
{
    if (kind == GridColumn::SummaryKind::None || fieldOf(column) < 0)
        return {};
    std::vector<int> rows;
    // An invalid group means all shown rows; a data-row index collects no rows.
    if (!group.isValid())
        rows = sourceRowsInOrder();
    else if (isGroupRow(group))
        collectRows(int(group.internalId()), rows);
    // Count includes rows whose value is null; the other kinds skip nulls.
    if (kind == GridColumn::SummaryKind::Count)
        return int(rows.size());
    double sum = 0;
    int count = 0;
    QVariant best;
    for (int r : rows) {
        const QVariant v = value(r, column);
        if (isNull(v))
            continue;
        ++count;
        // Values are summed as doubles, so text that is not a number adds 0.
        sum += v.toDouble();
        if (isNull(best) || (kind == GridColumn::SummaryKind::Min && compareValues(v, best) < 0) ||
            (kind == GridColumn::SummaryKind::Max && compareValues(v, best) > 0))
            best = v;
    }
    switch (kind) {
    case GridColumn::SummaryKind::Sum: return sum;
    case GridColumn::SummaryKind::Average: return count ? QVariant(sum / count) : QVariant();
    // Min and Max return the best value found, or an invalid one when every value is null; a sum
    // over no values is 0 and their average is invalid.
    default: return best;
    }
}

QVariantList GridModel::distinctValues(int column, int limit) const
{
    const int field = fieldOf(column);
    if (field < 0 || !isActive())
        return {};
    // Every row is loaded and the source is read directly, so the values come from all rows
    // whatever the filter.
    m_source->fetchAll();
    QHash<QString, QVariant> seen;
    for (int r = 0; r < m_source->rowCount(); ++r) {
        const QVariant v = m_source->value(r, field);
        if (!isNull(v))
            seen.insert(v.toString(), v);
    }
    QVariantList values = seen.values();
    std::sort(values.begin(), values.end(),
              [](const QVariant &a, const QVariant &b) { return compareValues(a, b) < 0; });
    // A negative limit keeps all; otherwise the smallest values after sorting remain, e.g. limit 2
    // over {3, 1, 2} gives {1, 2}.
    if (limit >= 0 && values.size() > limit)
        values.resize(limit);
    return values;
}

} // namespace widgets
