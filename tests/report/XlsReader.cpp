/*
 * Reads a compound-file workbook into the stream of its Workbook entry, then into its sheets as
 * name and cell maps, for tests to check what was exported. workbookStream gathers the FAT sector
 * list from the header and any extra list sectors, builds the FAT, follows the directory chain and
 * returns the named stream trimmed to its size. sheets then walks that stream's records twice:
 * once for sheet positions and the shared string table, and once per sheet for its text and number
 * cells. Any broken structure throws std::runtime_error through fail.
 */
#include "XlsReader.h"

#include <QtEndian>

#include <cstring>
#include <stdexcept>

namespace report::test {

namespace {

[[noreturn]] void fail(const std::string &what)
{
    throw std::runtime_error(what);
}

// Reads a little-endian 16-bit word at a byte offset and fails instead of reading before or past
// the array; u32 does the same for 4 bytes.
quint16 u16(const QByteArray &b, qsizetype at)
{
    if (at < 0 || at + 2 > b.size())
        fail("read past the end at " + std::to_string(at));
    return qFromLittleEndian<quint16>(b.constData() + at);
}

quint32 u32(const QByteArray &b, qsizetype at)
{
    if (at < 0 || at + 4 > b.size())
        fail("read past the end at " + std::to_string(at));
    return qFromLittleEndian<quint32>(b.constData() + at);
}

// Ends a chain in the FAT; chain stops on it, and fat.value also returns it for an index outside
// the table.
constexpr quint32 kEndOfChain = 0xFFFFFFFE;

QByteArray sector(const QByteArray &file, quint32 index, int size)
{
    // Sector numbers count from after the 512-byte header, so index 3 with 512-byte sectors starts
    // at byte 2048.
    const qsizetype at = 512 + qsizetype(index) * size;
    if (at + size > file.size())
        fail("sector " + std::to_string(index) + " lies beyond the file");
    return file.mid(at, size);
}

// Concatenates a chain's sectors by following FAT links from start until kEndOfChain. A chain of
// distinct sectors cannot take more steps than the FAT has entries, so exceeding that count means
// a cycle and throws rather than looping; an index outside the FAT also throws.
QByteArray chain(const QByteArray &file, const QList<quint32> &fat, quint32 start, int size)
{
    QByteArray data;
    for (quint32 s = start, steps = 0; s != kEndOfChain; s = fat.value(s, kEndOfChain), ++steps) {
        if (s >= quint32(fat.size()) || steps > quint32(fat.size()))
            fail("broken sector chain at " + std::to_string(s));
        data += sector(file, s, size);
    }
    return data;
}

// The segments of a record continued by CONTINUE records, read as one string table.
class Segments
{
public:
    explicit Segments(QList<QByteArray> parts) : m_parts(std::move(parts)) {}

    quint8 byte()
    {
        nextPartIfDone();
        return quint8(m_parts.at(m_part).at(m_at++));
    }
    quint16 word()
    {
        const quint8 lo = byte();
        return quint16(lo | byte() << 8);
    }
    quint32 dword()
    {
        const quint16 lo = word();
        return lo | quint32(word()) << 16;
    }
    // Reads a character count and a flags byte, whose bit 0 selects two-byte characters. When a
    // segment runs out inside the string, the next one opens with its own flags byte, so the width
    // may change mid-string: with length 5 and 3 narrow characters left in one part, a new flags
    // byte is read before the 4th.
    QString string()
    {
        const quint16 length = word();
        quint8 flags = byte();
        if (flags & 0x0C)
            fail("rich or extended strings are not expected");
        QString text;
        while (text.size() < length) {
            if (m_at >= m_parts.at(m_part).size()) {
                ++m_part;
                m_at = 0;
                if (m_part >= m_parts.size())
                    fail("string table ends inside a string");
                flags = byte();
            }
            text += (flags & 1) ? QChar(word()) : QChar(byte());
        }
        return text;
    }

private:
    // Steps over exhausted parts, empty ones included, so byte() reads only from a part with a
    // byte left.
    void nextPartIfDone()
    {
        while (m_part < m_parts.size() && m_at >= m_parts.at(m_part).size()) {
            ++m_part;
            m_at = 0;
        }
        if (m_part >= m_parts.size())
            fail("string table ends early");
    }

    QList<QByteArray> m_parts;
    qsizetype m_part = 0;
    qsizetype m_at = 0;
};

// The byte at at gives the character count and bit 0 of the next byte the width; characters start
// two bytes later, two bytes each when wide.
QString shortText(const QByteArray &body, qsizetype at)
{
    const int length = quint8(body.at(at));
    const bool wide = body.at(at + 1) & 1;
    QString text;
    for (int i = 0; i < length; ++i)
        text += wide ? QChar(u16(body, at + 2 + 2 * i)) : QChar(quint8(body.at(at + 2 + i)));
    return text;
}

} // namespace

QByteArray XlsReader::workbookStream(const QByteArray &file)
{
    if (!file.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")))
        fail("no compound file signature");
    // The sector size is 1 shifted by the header word, so 9 gives 512-byte sectors.
    const int sectorSize = 1 << u16(file, 0x1E);
    const quint32 fatSectors = u32(file, 0x2C);
    const quint32 directoryStart = u32(file, 0x30);
    QList<quint32> fatSectorList;
    // The header holds up to 109 FAT sector numbers from 0x4C. Further ones come from a chain
    // starting at the word at 0x44, whose sectors each hold sectorSize / 4 - 1 numbers followed by
    // the link to the next.
    for (int i = 0; i < 109 && quint32(fatSectorList.size()) < fatSectors; ++i)
        fatSectorList.append(u32(file, 0x4C + 4 * i));
    for (quint32 difat = u32(file, 0x44); difat != kEndOfChain && quint32(fatSectorList.size()) < fatSectors;) {
        const QByteArray d = sector(file, difat, sectorSize);
        for (int i = 0; i < sectorSize / 4 - 1 && quint32(fatSectorList.size()) < fatSectors; ++i)
            fatSectorList.append(u32(d, 4 * i));
        difat = u32(d, sectorSize - 4);
    }
    QList<quint32> fat;
    // The FAT is every word of every FAT sector in list order, so entry n names the sector after
    // sector n.
    for (const quint32 s : fatSectorList) {
        const QByteArray f = sector(file, s, sectorSize);
        for (int i = 0; i < sectorSize / 4; ++i)
            fat.append(u32(f, 4 * i));
    }
    const QByteArray directory = chain(file, fat, directoryStart, sectorSize);
    // Directory entries are 128 bytes each. The UTF-16 name's byte count sits at 64, and the loop
    // leaves out the last two counted bytes.
    for (qsizetype at = 0; at + 128 <= directory.size(); at += 128) {
        const int nameBytes = u16(directory, at + 64);
        QString name;
        for (int i = 0; i + 2 < nameBytes; i += 2)
            name += QChar(u16(directory, at + i));
        if (name != QLatin1String("Workbook") || directory.at(at + 66) != 2)
            continue;
        // Only an entry named Workbook with the byte 2 at 66 is taken; its start sector is at 116
        // and its size at 120. chain returns whole sectors, so 5000 bytes in 512-byte sectors
        // reads 5120 and left keeps 5000.
        const quint32 size = u32(directory, at + 120);
        if (size < 4096)
            fail("a workbook stream under 4096 bytes would be in the mini stream");
        return chain(file, fat, u32(directory, at + 116), sectorSize).left(size);
    }
    fail("no Workbook stream");
}

// The first pass keeps each 0x0085 record's name and stream offset, and reads the 0x00FC string
// table. The second pass walks each sheet from its offset and turns 0x00FD cells into table
// strings and 0x0203 cells into doubles.
QList<XlsReader::Sheet> XlsReader::sheets(const QByteArray &file)
{
    const QByteArray stream = workbookStream(file);
    QList<std::pair<QString, quint32>> bound;
    QStringList strings;
    qsizetype at = 0;
    if (u16(stream, 0) != 0x0809 || u16(stream, 4) != 0x0600 || u16(stream, 6) != 0x0005)
        fail("the stream does not open with a BIFF8 workbook BOF");
    // Each record is a 2-byte type, a 2-byte length and its body. The loop stops at 0x000A; a
    // stream without one fails when u16 reads past its end, because at grows by at least 4 each
    // time.
    for (;;) {
        const quint16 type = u16(stream, at);
        const quint16 length = u16(stream, at + 2);
        const QByteArray body = stream.mid(at + 4, length);
        at += 4 + length;
        if (type == 0x0085)
            bound.append({shortText(body, 6), u32(body, 0)});
        if (type == 0x00FC) {
            QList<QByteArray> parts{body};
            // Any 0x003C records right after the table continue it and become further segments, so
            // a string can cross from one into the next.
            while (u16(stream, at) == 0x003C) {
                const quint16 continued = u16(stream, at + 2);
                parts.append(stream.mid(at + 4, continued));
                at += 4 + continued;
            }
            Segments sst(parts);
            // The first dword is read past unused; only the second sets how many strings follow.
            sst.dword();
            const quint32 unique = sst.dword();
            for (quint32 i = 0; i < unique; ++i)
                strings.append(sst.string());
        }
        if (type == 0x000A)
            break;
    }
    QList<Sheet> sheets;
    for (const auto &[name, offset] : bound) {
        Sheet sheet;
        sheet.name = name;
        qsizetype p = offset;
        if (u16(stream, p) != 0x0809 || u16(stream, p + 6) != 0x0010)
            fail("sheet \"" + name.toStdString() + "\" does not open with a worksheet BOF");
        for (;;) {
            const quint16 type = u16(stream, p);
            const quint16 length = u16(stream, p + 2);
            const QByteArray body = stream.mid(p + 4, length);
            p += 4 + length;
            if (type == 0x000A)
                break;
            if (type != 0x00FD && type != 0x0203)
                continue;
            // Both cell kinds hold the row at 0 and the column at 2, and the point is stored as
            // (column, row); QHash::insert keeps the last value for a repeated cell.
            const QPoint cell(u16(body, 2), u16(body, 0));
            if (type == 0x00FD) {
                const quint32 index = u32(body, 6);
                if (index >= quint32(strings.size()))
                    fail("a cell names a string the table does not hold");
                sheet.cells.insert(cell, strings.at(index));
            } else {
                double value = 0;
                // The eight bytes at 6 are read little-endian and copied bit for bit into the
                // double.
                const quint64 bits = qFromLittleEndian<quint64>(body.constData() + 6);
                std::memcpy(&value, &bits, sizeof value);
                sheet.cells.insert(cell, value);
            }
        }
        sheets.append(sheet);
    }
    return sheets;
}

} // namespace report::test
