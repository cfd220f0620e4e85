#pragma once

#include <QAbstractTableModel>

namespace db {

class DataSet;

// An item model over a data set for grids. Rows are fetched as the view asks for them;
// edits go through the data set's states: with auto-edit off, a row that is not in edit
// or insert state cannot be changed.
class DataSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DataSetModel(DataSet &dataSet, QObject *parent = nullptr);

    DataSet &dataSet() { return m_dataSet; }
    void setAutoEdit(bool on) { m_autoEdit = on; }
    bool autoEdit() const { return m_autoEdit; }
    void setReadOnly(bool on) { m_readOnly = on; }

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

private:
    void announceFetched();

    DataSet &m_dataSet;
    int m_rowCount;
    bool m_autoEdit = true;
    bool m_readOnly = false;
};

} // namespace db
