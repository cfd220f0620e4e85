/*
 * Writes the export table as a dBase III file. It measures each column's widest UTF-8 text and
 * writes a header with one 32-byte field descriptor per column. It then writes one fixed-width
 * record per row, padded with spaces, and an end-of-file byte.
 */
#include "report/DbfExporter.h"

#include "report/ExportFile.h"
#include "report/ExportTable.h"

#include <QtEndian>

namespace report {

namespace {

constexpr int kMaxFieldBytes = 254;

// UTF-8 cut at a character boundary so that no character is split.
QByteArray fitted(const QString &text, int bytes)
{
    // Drops one character at a time until the UTF-8 fits: "ağ" is 3 bytes, so a limit of 2 bytes
    // keeps "a".
    QString part = text;
    QByteArray utf8 = part.toUtf8();
    while (utf8.size() > bytes) {
        part.chop(1);
        utf8 = part.toUtf8();
    }
    return utf8;
}

void put16(QByteArray &out, qsizetype at, quint16 v)
{
    qToLittleEndian(v, out.data() + at);
}

void put32(QByteArray &out, qsizetype at, quint32 v)
{
    qToLittleEndian(v, out.data() + at);
}

} // namespace

QByteArray DbfExporter::toDbf(const PreparedReport &report, const QDate &updated)
{
    const QList<QStringList> rows = ExportTable::rows(report);
    QList<int> widths;
    for (const QStringList &row : rows) {
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (widths.size() <= c)
                widths.append(1);
            // Widths start at 1 and are capped at 254; a row shorter than the others leaves its
            // missing fields empty.
            widths[c] = std::min(kMaxFieldBytes, std::max<int>(widths[c], row.at(c).toUtf8().size()));
        }
    }
    // A report without rows still gets one field, keeping the header well formed.
    if (widths.isEmpty())
        widths.append(1);
    // The header has 32 bytes for the file, 32 bytes per field and one terminator byte; each
    // record begins with a one-byte deletion flag.
    const int headerSize = 32 + 32 * static_cast<int>(widths.size()) + 1;
    int recordSize = 1;
    for (const int w : widths)
        recordSize += w;

    QByteArray out(headerSize, '\0');
    out[0] = 0x03;
    // Writes the date of last update, with the year counted from 1900.
    out[1] = static_cast<char>(updated.year() - 1900);
    out[2] = static_cast<char>(updated.month());
    out[3] = static_cast<char>(updated.day());
    put32(out, 4, static_cast<quint32>(rows.size()));
    put16(out, 8, static_cast<quint16>(headerSize));
    put16(out, 10, static_cast<quint16>(recordSize));
    for (qsizetype f = 0; f < widths.size(); ++f) {
        const qsizetype at = 32 + 32 * f;
        // The header is zero-filled, so the names F1, F2, ... end with a zero byte. The type C
        // (character) goes at offset 11 and the length at offset 16.
        const QByteArray name = QByteArray("F") + QByteArray::number(f + 1);
        std::copy(name.begin(), name.end(), out.begin() + at);
        out[at + 11] = 'C';
        out[at + 16] = static_cast<char>(widths.at(f));
    }
    out[headerSize - 1] = 0x0D;
    for (const QStringList &row : rows) {
        // A space marks the record as not deleted.
        out += ' ';
        for (qsizetype f = 0; f < widths.size(); ++f) {
            const QByteArray value = fitted(row.value(f), widths.at(f));
            out += value + QByteArray(widths.at(f) - value.size(), ' ');
        }
    }
    // The end-of-file marker.
    out += '\x1A';
    return out;
}

void DbfExporter::write(const PreparedReport &report, const QString &path)
{
    ExportFile::write(path, toDbf(report));
}

} // namespace report
