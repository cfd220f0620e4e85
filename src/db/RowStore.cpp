/*
 * Packs a data set's rows into a compact byte layout held in large chunks and unpacks single
 * values on demand. Each row starts with a null bitmap of one bit per column, followed by the
 * non-null values in column order. Fixed-size values are raw bytes, text is a 2-byte length plus
 * its bytes, and a blob is a marker byte plus either a blob id or a 4-byte length and the bytes
 * inline. appendFetched copies the client library's output buffers, while insert and replace go
 * through pack from QVariants. value reads back by walking the row with seek, since no offsets are
 * stored.
 */
#include "db/RowStore.h"

#include "db/ValueCodec.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>
#include <cstring>

namespace db {

namespace {

constexpr size_t kChunkBytes = size_t(1) << 20;
// The first byte of a blob value says whether it holds a server blob id, read later through a
// transaction, or (kBlobInline) a 4-byte length followed by the bytes themselves.
constexpr char kBlobId = 0;
constexpr char kBlobInline = 1;

// Gives the bytes a column's value takes when its size is fixed. A 0 marks text, whose length
// travels with the value, and -1 marks blobs, whose size depends on their marker byte. NUMERIC
// uses the integer width the server described.
int fixedSizeOf(const Column &column)
{
    switch (column.type) {
    case ColumnType::SmallInt: return 2;
    case ColumnType::Integer: return 4;
    case ColumnType::BigInt: return 8;
    case ColumnType::Numeric: return column.sqlType == SQL_SHORT ? 2 : column.sqlType == SQL_LONG ? 4 : 8;
    case ColumnType::Float: return 4;
    case ColumnType::Double: return 8;
    case ColumnType::Date: return 4;
    case ColumnType::Time: return 4;
    case ColumnType::Timestamp: return 8;
    case ColumnType::Boolean: return 1;
    case ColumnType::Text: return 0;
    case ColumnType::TextBlob:
    case ColumnType::BinaryBlob: return -1;
    case ColumnType::Unsupported: break;
    }
    return 0;
}

template<typename T>
void put(QByteArray &out, T value)
{
    out.append(reinterpret_cast<const char *>(&value), sizeof value);
}

// Lengths are read with memcpy because values are packed with no alignment.
quint16 loadLength(const char *p)
{
    quint16 n;
    std::memcpy(&n, p, 2);
    return n;
}

} // namespace

RowStore::RowStore(const std::vector<Column> &columns)
    : m_columns(columns)
    , m_bitmapBytes(int((columns.size() + 7) / 8))
{
    for (const Column &column : m_columns)
        m_fixedSize.push_back(fixedSizeOf(column));
}

void RowStore::clear()
{
    m_rows.clear();
    m_chunks.clear();
    m_chunkUsed = m_chunkSize = 0;
    m_bytesUsed = 0;
}

// Hands out n bytes at the end of the current chunk and opens a fresh chunk when they don't fit,
// leaving the old chunk's tail unused. Chunks are never resized or moved, so every pointer in
// m_rows stays valid until clear().
char *RowStore::reserve(size_t n)
{
    if (m_chunkUsed + n > m_chunkSize) {
        m_chunkSize = qMax(kChunkBytes, n);
        m_chunks.push_back(std::make_unique<char[]>(m_chunkSize));
        m_chunkUsed = 0;
    }
    char *at = m_chunks.back().get() + m_chunkUsed;
    m_chunkUsed += n;
    m_bytesUsed += qint64(n);
    return at;
}

// Returns the unwritten tail of the latest reservation. This only holds when it is called right
// after that reserve, before any other.
void RowStore::giveBack(size_t n)
{
    m_chunkUsed -= n;
    m_bytesUsed -= qint64(n);
}

const char *RowStore::store(const QByteArray &packed)
{
    char *at = reserve(size_t(packed.size()));
    std::memcpy(at, packed.constData(), size_t(packed.size()));
    return at;
}

void RowStore::appendFetched(const XSQLVAR *vars)
{
    // Size the row first, then write it straight into the chunk: this runs once per
    // fetched row and must cost little next to the fetch itself.
    const size_t columns = m_columns.size();
    // Works out an upper bound of the packed row. A null takes only its bitmap bit and a blob
    // takes a marker byte plus the id. A VARCHAR takes its 2-byte length plus its actual bytes,
    // and a CHAR takes its full declared length before its trailing spaces are trimmed.
    size_t size = size_t(m_bitmapBytes);
    for (size_t i = 0; i < columns; ++i) {
        const XSQLVAR &var = vars[i];
        if (*var.sqlind < 0)
            continue;
        const int fixed = m_fixedSize[i];
        if (fixed > 0)
            size += size_t(fixed);
        else if (fixed < 0)
            size += 1 + sizeof(ISC_QUAD);
        else if (m_columns[i].sqlType == SQL_VARYING)
            size += 2 + loadLength(var.sqldata);
        else
            size += 2 + size_t(var.sqllen);
    }
    char *const row = reserve(size);
    // Only the bitmap is zeroed; every value byte after it is written below.
    std::memset(row, 0, size_t(m_bitmapBytes));
    char *p = row + m_bitmapBytes;
    for (size_t i = 0; i < columns; ++i) {
        const XSQLVAR &var = vars[i];
        if (*var.sqlind < 0) {
            // Column i's null bit is bit i%8 of byte i/8, so column 10 is bit 2 of byte 1.
            row[i / 8] = char(row[i / 8] | (1 << (i % 8)));
            continue;
        }
        const int fixed = m_fixedSize[i];
        if (fixed > 0) {
            std::memcpy(p, var.sqldata, size_t(fixed));
            p += fixed;
        } else if (fixed < 0) {
            *p++ = kBlobId;
            std::memcpy(p, var.sqldata, sizeof(ISC_QUAD));
            p += sizeof(ISC_QUAD);
        } else if (m_columns[i].sqlType == SQL_VARYING) {
            // The client buffer of a VARCHAR already starts with its 2-byte length, so the length
            // and the bytes are copied as one block.
            const size_t n = 2 + loadLength(var.sqldata);
            std::memcpy(p, var.sqldata, n);
            p += n;
        } else {
            // CHAR values arrive padded with spaces to the declared length. The trailing spaces
            // are cut, so they are neither stored nor read back, and the trimmed length is written
            // in front.
            quint16 n = quint16(var.sqllen);
            while (n > 0 && var.sqldata[n - 1] == ' ')
                --n;
            std::memcpy(p, &n, 2);
            std::memcpy(p + 2, var.sqldata, n);
            p += 2 + n;
        }
    }
    // CHAR values lost their padding: give back what was reserved for it.
    giveBack(size - size_t(p - row));
    m_rows.push_back(row);
}

QByteArray RowStore::pack(const QVector<QVariant> &values) const
{
    // Builds the same layout as appendFetched, except that blobs are always inline, since the
    // values hold their content and not an id.
    QByteArray out(m_bitmapBytes, '\0');
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const QVariant &v = values[qsizetype(i)];
        const Column &column = m_columns[i];
        // A null or invalid value is stored as null, and so is any value of an unsupported column.
        if (!v.isValid() || v.isNull() || column.type == ColumnType::Unsupported) {
            out[int(i / 8)] = char(out[int(i / 8)] | (1 << (i % 8)));
            continue;
        }
        switch (column.type) {
        case ColumnType::Text: {
            const QByteArray bytes = v.toString().toUtf8();
            // Text longer than 65535 bytes is cut to what the 2-byte length can hold.
            put(out, quint16(qMin<qsizetype>(bytes.size(), 0xFFFF)));
            out.append(bytes.left(0xFFFF));
            break;
        }
        case ColumnType::SmallInt: put(out, qint16(v.toInt())); break;
        case ColumnType::Integer: put(out, qint32(v.toInt())); break;
        case ColumnType::BigInt: put(out, qint64(v.toLongLong())); break;
        case ColumnType::Numeric: {
            // NUMERIC is stored scaled to an integer: 12.34 in a column with scale -2 becomes 1234
            // after rounding. It is written at the width the server described.
            const qint64 raw = std::llround(v.toDouble() * std::pow(10.0, -column.scale));
            if (m_fixedSize[i] == 2)
                put(out, qint16(raw));
            else if (m_fixedSize[i] == 4)
                put(out, qint32(raw));
            else
                put(out, raw);
            break;
        }
        case ColumnType::Float: put(out, float(v.toDouble())); break;
        case ColumnType::Double: put(out, v.toDouble()); break;
        // Dates become a 4-byte day count, the Julian day less a fixed offset. Times become tenths
        // of a millisecond since midnight (msecs × 10). Packed and fetched values both go through
        // codec::decode.
        case ColumnType::Date: put(out, qint32(v.toDate().toJulianDay() - 2400001)); break;
        case ColumnType::Time: put(out, quint32(v.toTime().msecsSinceStartOfDay()) * 10u); break;
        case ColumnType::Timestamp: {
            const QDateTime stamp = v.toDateTime();
            put(out, qint32(stamp.date().toJulianDay() - 2400001));
            put(out, quint32(stamp.time().msecsSinceStartOfDay()) * 10u);
            break;
        }
        case ColumnType::Boolean: put(out, char(v.toBool() ? 1 : 0)); break;
        case ColumnType::TextBlob:
        case ColumnType::BinaryBlob: {
            // Text blobs are stored as UTF-8 and binary blobs as their bytes, each after the
            // inline marker and a 4-byte length.
            const QByteArray bytes = column.type == ColumnType::TextBlob ? v.toString().toUtf8() : v.toByteArray();
            out.append(kBlobInline);
            put(out, quint32(bytes.size()));
            out.append(bytes);
            break;
        }
        case ColumnType::Unsupported: break;
        }
    }
    return out;
}

void RowStore::insert(int row, const QVector<QVariant> &values)
{
    // The packed row is placed in the chunks like a fetched one. replace only repoints the row;
    // the previous bytes stay in their chunk.
    m_rows.insert(m_rows.begin() + row, store(pack(values)));
}

void RowStore::replace(int row, const QVector<QVariant> &values)
{
    m_rows[size_t(row)] = store(pack(values));
}

void RowStore::remove(int row)
{
    // Only the pointer is dropped; the row's bytes stay in their chunk until clear().
    m_rows.erase(m_rows.begin() + row);
}

bool RowStore::isNull(int row, int column) const
{
    return (m_rows[size_t(row)][column / 8] >> (column % 8)) & 1;
}

// Computes the size of the value starting at value. It is the fixed size, or 2 plus the stored
// length for text. For blobs it is the marker byte plus either the id, or 4 length bytes plus the
// data.
int RowStore::valueSize(const char *value, int column) const
{
    const int fixed = m_fixedSize[size_t(column)];
    if (fixed > 0)
        return fixed;
    if (fixed == 0)
        return 2 + loadLength(value);
    if (value[0] == kBlobId)
        return 1 + int(sizeof(ISC_QUAD));
    quint32 n;
    std::memcpy(&n, value + 1, 4);
    return 5 + int(n);
}

// Rows hold no offsets, so reaching column k walks every earlier non-null value. Null columns take
// no bytes and are skipped.
const char *RowStore::seek(const char *row, int column) const
{
    const char *p = row + m_bitmapBytes;
    for (int i = 0; i < column; ++i)
        if (!((row[i / 8] >> (i % 8)) & 1))
            p += valueSize(p, i);
    return p;
}

QVariant RowStore::value(int row, int column, Transaction *transaction) const
{
    // Null is checked first, because for a null column seek would land on the next value's bytes.
    if (isNull(row, column))
        return {};
    const char *p = seek(m_rows[size_t(row)], column);
    const Column &col = m_columns[size_t(column)];
    const int fixed = m_fixedSize[size_t(column)];
    if (fixed > 0)
        return codec::decode(col, p, fixed);
    if (fixed == 0)
        return QString::fromUtf8(p + 2, loadLength(p));
    QByteArray bytes;
    // A blob fetched by id is read through the transaction on every call, so transaction must be
    // non-null for such rows; inline blobs need none.
    if (p[0] == kBlobId) {
        ISC_QUAD id;
        std::memcpy(&id, p + 1, sizeof id);
        bytes = codec::readBlob(*transaction, id);
    } else {
        quint32 n;
        std::memcpy(&n, p + 1, 4);
        bytes = QByteArray(p + 5, qsizetype(n));
    }
    // Text blobs come back as QString, other blobs as QByteArray.
    return col.type == ColumnType::TextBlob ? QVariant(QString::fromUtf8(bytes)) : QVariant(bytes);
}

QVector<QVariant> RowStore::values(int row, Transaction *transaction) const
{
    QVector<QVariant> out;
    out.reserve(qsizetype(m_columns.size()));
    for (int i = 0; i < int(m_columns.size()); ++i)
        out.append(value(row, i, transaction));
    return out;
}

} // namespace db
