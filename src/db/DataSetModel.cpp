/*
 * Exposes a DataSet as a flat Qt table whose row count, m_rowCount, only grows through
 * begin/endInsertRows, so views learn of rows the data set already holds only when they are
 * announced. The constructor wires the data set's signals. Opening and closing reset the model,
 * and fetched batches are announced when they follow the last announced row. Single inserts and
 * removals are mirrored one row at a time, and scroll and state changes are passed on. Edits from
 * a view go through setData, which moves the cursor and starts editing as auto-edit and read-only
 * allow.
 */
#include "db/DataSetModel.h"

#include "db/DataSet.h"

namespace db {

namespace {
// Rows asked of the data set for each fetchMore call a view makes.
constexpr int kFetchBatch = 256;
}

DataSetModel::DataSetModel(DataSet &dataSet, QObject *parent)
    : QAbstractTableModel(parent)
    , m_dataSet(dataSet)
    , m_rowCount(dataSet.recordCount())
{
    // Open and close replace every row at once, so the count is reread between beginResetModel and
    // endResetModel and views rebuild from scratch.
    auto reset = [this] {
        beginResetModel();
        m_rowCount = m_dataSet.recordCount();
        endResetModel();
    };
    connect(&dataSet, &DataSet::afterOpen, this, reset);
    connect(&dataSet, &DataSet::afterClose, this, reset);
    // The data set holds a row before it says so; the model counts only announced rows,
    // so views never see a row between the two.
    connect(&dataSet, &DataSet::rowsFetched, this, [this](int first) {
        // A batch counts only when it starts right after the announced rows. With 256 announced,
        // rowsFetched(256) announces rows 256 up to recordCount()-1, while rowsFetched(100)
        // changes nothing.
        if (first == m_rowCount)
            announceFetched();
    });
    connect(&dataSet, &DataSet::rowInserted, this, [this](int row) {
        // The count is raised between begin and end so views that query during endInsertRows
        // already see the new row.
        beginInsertRows({}, row, row);
        ++m_rowCount;
        endInsertRows();
    });
    // The count drops by exactly one per removal, matching the single row reported to views.
    connect(&dataSet, &DataSet::rowRemoved, this, [this](int row) {
        beginRemoveRows({}, row, row);
        --m_rowCount;
        endRemoveRows();
        // Removing the last fetched row fetches the next ones before it is announced.
        announceFetched();
    });
    connect(&dataSet, &DataSet::rowChanged, this, [this](int row) {
        // A negative row has no cell, so no dataChanged is sent for it.
        if (row >= 0)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    connect(&dataSet, &DataSet::afterScroll, this, [this] { emit currentRowChanged(m_dataSet.recNo()); });
    connect(&dataSet, &DataSet::stateChanged, this, &DataSetModel::stateChanged);
    // This signal carries no row, so the whole current record (recNo) is refreshed.
    connect(&dataSet, &DataSet::dataChanged, this, [this] {
        const int row = m_dataSet.recNo();
        if (row >= 0)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
}

void DataSetModel::setCurrentRow(int row)
{
    // The model keeps no cursor of its own; currentRow reads recNo back from the data set.
    m_dataSet.moveTo(row);
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    // Flat table: a valid parent never has children.
    return parent.isValid() ? 0 : m_rowCount;
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_dataSet.fieldCount();
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    // Rows at or past m_rowCount may already be in the data set but are not announced, so they
    // yield no value.
    if (!index.isValid() || index.row() >= m_rowCount || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return m_dataSet.valueAt(index.row(), index.column());
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || m_readOnly)
        return false;
    // Editing a different row moves the cursor, except when auto-edit is off and a row is in edit
    // state, which refuses the change instead of leaving that row.
    if (index.row() != m_dataSet.recNo()) {
        if (!m_autoEdit && m_dataSet.isEditing())
            return false;
        m_dataSet.moveTo(index.row());
    }
    // With auto-edit off, a row not already in edit or insert state refuses the value; with it on,
    // edit() is started first.
    if (!m_dataSet.isEditing()) {
        if (!m_autoEdit)
            return false;
        m_dataSet.edit();
    }
    m_dataSet.setValue(index.column(), value);
    return true;
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Sections past the last field, and vertical headers, fall back to the base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_dataSet.fieldCount())
        return m_dataSet.fieldNames().at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // With auto-edit every cell is editable; otherwise only the row being edited at the cursor is.
    // An invalid index is excluded on the next line.
    const bool rowEditable = m_autoEdit || (m_dataSet.isEditing() && index.row() == m_dataSet.recNo());
    if (index.isValid() && !m_readOnly && rowEditable)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool DataSetModel::canFetchMore(const QModelIndex &parent) const
{
    // Fetching stops once the data set is closed or reports every row fetched.
    return !parent.isValid() && m_dataSet.isActive() && !m_dataSet.allFetched();
}

void DataSetModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid())
        return;
    // Only the data set is asked here; the new rows reach views through the rowsFetched handler.
    m_dataSet.fetchMore(kFetchBatch);
}

void DataSetModel::fetchAll()
{
    m_dataSet.fetchAll();
}

void DataSetModel::announceFetched()
{
    // A closed data set counts as zero rows. If the count is no higher than m_rowCount, nothing
    // happens, so repeated calls add nothing. With 256 announced and 300 held, rows 256 to 299 are
    // inserted.
    const int count = m_dataSet.isActive() ? m_dataSet.recordCount() : 0;
    if (count <= m_rowCount)
        return;
    beginInsertRows({}, m_rowCount, count - 1);
    m_rowCount = count;
    endInsertRows();
}

} // namespace db
