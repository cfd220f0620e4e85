/*
 * Builds ZIP archives in memory. add computes each entry's CRC-32 and uncompressed size up front
 * and keeps either raw-deflated or unchanged bytes. archive writes, in insertion order, a local
 * header and the data for each entry, collecting the matching central-directory entries alongside.
 * It then appends that directory and the end record. The timestamps are fixed, so the output does
 * not depend on when it is written.
 */
#include "report/ZipWriter.h"

#include "report/ReportError.h"

#include <QtEndian>

#include <zlib.h>

namespace report {

namespace {

QByteArray rawDeflate(const QByteArray &data)
{
    z_stream stream{};
    // Negative window bits: no zlib header, as ZIP entries want.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw ReportError(QStringLiteral("The compressor could not start."));
    // The buffer is sized by deflateBound so that a single deflate call with Z_FINISH can
    // complete. The buffer is then cut to the bytes actually produced.
    QByteArray out(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.truncate(static_cast<qsizetype>(stream.total_out));
    // The stream is released before the result is checked, so a failure does not leave zlib state
    // behind.
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw ReportError(QStringLiteral("An archive entry could not be compressed."));
    return out;
}

// ZIP fields are little-endian.
void put16(QByteArray &out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void put32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

// 1 January 2000, 00:00, so archives do not depend on the clock.
constexpr quint16 kDosTime = 0;
// DOS date bits: years since 1980 in bits 9 to 15 (20), month in bits 5 to 8 (1), day in bits 0 to
// 4 (1).
constexpr quint16 kDosDate = (20 << 9) | (1 << 5) | 1;

} // namespace

void ZipWriter::add(const QString &name, const QByteArray &data, bool compress)
{
    Entry entry;
    entry.name = name.toUtf8();
    // The CRC and size are of the uncompressed data; the compressed size is taken later from
    // stored.
    entry.crc = static_cast<quint32>(
        crc32(0, reinterpret_cast<const Bytef *>(data.constData()), static_cast<uInt>(data.size())));
    entry.size = static_cast<quint32>(data.size());
    entry.deflated = compress;
    entry.stored = compress ? rawDeflate(data) : data;
    m_entries.append(entry);
}

QByteArray ZipWriter::archive() const
{
    QByteArray out;
    QByteArray directory;
    for (const Entry &e : m_entries) {
        // The local header's offset is recorded for the central-directory entry.
        const auto offset = static_cast<quint32>(out.size());
        const quint16 method = e.deflated ? 8 : 0;
        put32(out, 0x04034b50);
        put16(out, 20);
        put16(out, 0x0800); // names are UTF-8
        put16(out, method);
        put16(out, kDosTime);
        put16(out, kDosDate);
        put32(out, e.crc);
        // Compressed size first, then uncompressed size; no extra field follows.
        put32(out, static_cast<quint32>(e.stored.size()));
        put32(out, e.size);
        put16(out, static_cast<quint16>(e.name.size()));
        put16(out, 0);
        out += e.name;
        out += e.stored;

        // The central entry repeats the local fields and adds the version made by, zero comment,
        // disk, attribute fields and the local header's offset.
        put32(directory, 0x02014b50);
        put16(directory, 20);
        put16(directory, 20);
        put16(directory, 0x0800);
        put16(directory, method);
        put16(directory, kDosTime);
        put16(directory, kDosDate);
        put32(directory, e.crc);
        put32(directory, static_cast<quint32>(e.stored.size()));
        put32(directory, e.size);
        put16(directory, static_cast<quint16>(e.name.size()));
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put32(directory, 0);
        put32(directory, offset);
        directory += e.name;
    }
    // The directory follows all entry data. The end record gives the entry count twice (this disk
    // and in total), the directory's size and offset, and an empty comment.
    const auto directoryOffset = static_cast<quint32>(out.size());
    out += directory;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<quint16>(m_entries.size()));
    put16(out, static_cast<quint16>(m_entries.size()));
    put32(out, static_cast<quint32>(directory.size()));
    put32(out, directoryOffset);
    put16(out, 0);
    return out;
}

} // namespace report
