#pragma once

#include "db/Column.h"

#include <ibase.h>

#include <QVariant>
#include <QVector>

#include <memory>
#include <vector>

namespace db {

class Transaction;

// The rows of a data set, packed: a null bitmap, then each non-null value in the fewest
// bytes its type needs (text as length + UTF-8 bytes). Rows live in large chunks, so a
// million rows cost little more than their data. Blob columns keep the blob id and are
// read only when a value is asked for.
class RowStore
{
public:
    explicit RowStore(const std::vector<Column> &columns);

    int size() const { return int(m_rows.size()); }
    void clear();

    // Packs the statement's current output row and appends it.
    void appendFetched(const XSQLVAR *vars);
    // Packs values (one per column, already of the column's type) at row index.
    void insert(int row, const QVector<QVariant> &values);
    void replace(int row, const QVector<QVariant> &values);
    void remove(int row);

    bool isNull(int row, int column) const;
    // The transaction reads blobs that were fetched by id; rows packed from values need none.
    QVariant value(int row, int column, Transaction *transaction) const;
    QVector<QVariant> values(int row, Transaction *transaction) const;
    // Bytes held by packed rows, for the memory benchmark.
    qint64 bytesUsed() const { return m_bytesUsed; }

private:
    char *reserve(size_t n);
    void giveBack(size_t n);
    const char *store(const QByteArray &packed);
    QByteArray pack(const QVector<QVariant> &values) const;
    const char *seek(const char *row, int column) const;
    int valueSize(const char *value, int column) const;

    std::vector<Column> m_columns;
    std::vector<int> m_fixedSize; // bytes of a fixed-size column's value, 0 for text, -1 for blob
    int m_bitmapBytes;
    std::vector<const char *> m_rows;
    std::vector<std::unique_ptr<char[]>> m_chunks;
    size_t m_chunkUsed = 0;
    size_t m_chunkSize = 0;
    qint64 m_bytesUsed = 0;
};

} // namespace db
