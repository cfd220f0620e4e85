#pragma once

#include "db/DataSet.h"

#include <QAbstractTableModel>

namespace db {

// The one adapter between a data set and its views. Rows are fetched as the view asks
// for them; edits go through the data set's states: with auto-edit off, a row that is not
// in edit or insert state cannot be changed. It holds the cursor for the views (the
// current row, the state and the row actions) and is the only listener to the data
// set's row signals, so views, navigators and dialogs never move the data set themselves.
class DataSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DataSetModel(DataSet &dataSet, QObject *parent = nullptr);

    DataSet &dataSet() { return m_dataSet; }
    void setAutoEdit(bool on) { m_autoEdit = on; }
    bool autoEdit() const { return m_autoEdit; }
    void setReadOnly(bool on) { m_readOnly = on; }

    bool isActive() const { return m_dataSet.isActive(); }
    DataSet::State state() const { return m_dataSet.state(); }
    bool isEditing() const { return m_dataSet.isEditing(); }
    int currentRow() const { return m_dataSet.recNo(); }
    // Makes a row current; a row being edited is posted (or dropped when unchanged) first.
    void setCurrentRow(int row);
    int fieldIndex(const QString &name) const { return m_dataSet.fieldIndex(name); }
    QStringList fieldNames() const { return m_dataSet.fieldNames(); }
    ColumnType fieldType(int field) const { return m_dataSet.fieldColumn(field).type; }
    // A fetched row's value without an index, for the proxies that sort, filter and group.
    QVariant value(int row, int field) const { return m_dataSet.valueAt(row, field); }

    // Row actions at the cursor.
    void insertAtCurrent() { m_dataSet.insert(); }
    void appendRow() { m_dataSet.append(); }
    void editCurrent() { m_dataSet.edit(); }
    void post() { m_dataSet.post(); }
    void cancel() { m_dataSet.cancel(); }
    void removeCurrent() { m_dataSet.remove(); }
    void refresh() { m_dataSet.refresh(); }
    void checkBrowseMode() { m_dataSet.checkBrowseMode(); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    // Fetches every row left, announcing them, for work that needs all rows.
    void fetchAll();

signals:
    void currentRowChanged(int row);
    void stateChanged(db::DataSet::State state);

private:
    void announceFetched();

    DataSet &m_dataSet;
    int m_rowCount;
    bool m_autoEdit = true;
    bool m_readOnly = false;
};

} // namespace db
