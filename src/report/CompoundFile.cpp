/*
 * Builds, in memory, a version 3 compound file whose root holds one stream. The sectors after the
 * 512-byte header run in a fixed order: the stream's data, one directory sector, the FAT sectors,
 * then any DIFAT sectors. withStream pads the stream so that it never needs a mini stream. It
 * sizes FAT and DIFAT together until the counts settle. It then writes header, data, directory,
 * FAT and DIFAT one after another, so every sector number it records follows from that order.
 */
#include "report/CompoundFile.h"

#include "report/ByteWriter.h"
#include "report/ReportError.h"

namespace report {

namespace {

// Markers that the FAT and DIFAT use in place of a sector number.
constexpr quint32 kFreeSector = 0xFFFFFFFF;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFatSector = 0xFFFFFFFD;
constexpr quint32 kDifatSector = 0xFFFFFFFC;
constexpr quint32 kNoStream = 0xFFFFFFFF;
constexpr int kEntriesPerSector = CompoundFile::kSectorSize / 4;
constexpr int kHeaderDifatEntries = 109;
// Each DIFAT sector lists this many FAT sectors; its last entry points to the next one.
constexpr int kDifatPerSector = kEntriesPerSector - 1;

// Rounds up to whole sectors: 4096 bytes give 8, and 4097 give 9.
qsizetype sectorsFor(qsizetype bytes)
{
    return (bytes + CompoundFile::kSectorSize - 1) / CompoundFile::kSectorSize;
}

// Writes one 128-byte directory entry. It holds the name in UTF-16 padded to 64 bytes, then the
// name's length in bytes with the terminator ("Root Entry" gives 22), then type and colour. No
// siblings follow, then the child, a zeroed class id, state bits and times, and finally the start
// sector and size.
void directoryEntry(ByteWriter &out, const QString &name, quint8 type, quint32 child, quint32 start, quint32 size)
{
    const qsizetype begin = out.size();
    for (const QChar c : name)
        out.u16(c.unicode());
    out.zeros(64 - (out.size() - begin));
    out.u16(name.isEmpty() ? 0 : static_cast<quint16>((name.size() + 1) * 2));
    out.u8(type);
    out.u8(1); // black: a tree of one node is trivially balanced
    out.u32(kNoStream);
    out.u32(kNoStream);
    out.u32(child);
    out.zeros(16 + 4 + 8 + 8);
    out.u32(start);
    out.u32(size);
    out.u32(0);
}

} // namespace

QByteArray CompoundFile::withStream(const QString &streamName, const QByteArray &stream)
{
    // Names of up to 31 characters leave room for the terminator in the entry's 64 name bytes.
    if (streamName.size() > 31)
        throw ReportError(QStringLiteral("The stream name \"%1\" is too long.").arg(streamName));
    // Version 3 files keep stream sizes in 32 bits.
    if (stream.size() > 0x7FFFFFFF)
        throw ReportError(QStringLiteral("The document is too large for its file format."));
    QByteArray data = stream;
    // Padding to the cutoff keeps the stream in regular sectors, which is why the header can
    // declare no mini FAT.
    if (data.size() < kMiniStreamCutoff)
        data.append(kMiniStreamCutoff - data.size(), '\0');
    const qsizetype dataSectors = sectorsFor(data.size());
    const qsizetype directorySectors = 1;
    // The FAT describes every sector, its own and the DIFAT's included.
    qsizetype fatSectors = 0;
    qsizetype difatSectors = 0;
    // More FAT sectors can need more FAT entries, so the counts are recomputed until they stop
    // changing. For 4096 bytes, 8 data sectors and 1 directory sector make 9 sectors, which need 1
    // FAT sector. The resulting 10 sectors still need only 1, so the count settles at 1 with no
    // DIFAT.
    for (;;) {
        const qsizetype total = dataSectors + directorySectors + fatSectors + difatSectors;
        const qsizetype needFat = (total + kEntriesPerSector - 1) / kEntriesPerSector;
        const qsizetype needDifat =
            needFat > kHeaderDifatEntries ? (needFat - kHeaderDifatEntries + kDifatPerSector - 1) / kDifatPerSector : 0;
        if (needFat == fatSectors && needDifat == difatSectors)
            break;
        fatSectors = needFat;
        difatSectors = needDifat;
    }
    // Sector numbers follow the write order below.
    const quint32 directoryStart = static_cast<quint32>(dataSectors);
    const quint32 fatStart = directoryStart + directorySectors;
    const quint32 difatStart = fatStart + static_cast<quint32>(fatSectors);

    ByteWriter out;
    // The header holds the signature, a zeroed class id, the minor version, major version 3 and
    // the byte order mark, then the sector sizes as powers of two.
    out.bytes(QByteArray::fromHex("D0CF11E0A1B11AE1"));
    out.zeros(16);
    out.u16(0x003E);
    out.u16(0x0003);
    out.u16(0xFFFE);
    out.u16(9); // 512-byte sectors
    out.u16(6); // 64-byte mini sectors
    out.zeros(6);
    out.u32(0); // directory sectors are not counted in version 3
    out.u32(static_cast<quint32>(fatSectors));
    out.u32(directoryStart);
    out.u32(0);
    out.u32(kMiniStreamCutoff);
    out.u32(kEndOfChain); // no mini FAT
    out.u32(0);
    // Points to the first DIFAT sector, or to end of chain when the header's 109 slots list every
    // FAT sector.
    out.u32(difatSectors ? difatStart : kEndOfChain);
    out.u32(static_cast<quint32>(difatSectors));
    for (int i = 0; i < kHeaderDifatEntries; ++i)
        out.u32(i < fatSectors ? fatStart + static_cast<quint32>(i) : kFreeSector);

    out.bytes(data);
    // The padded data is at least 4096 bytes but need not end on a sector boundary.
    out.zeros(dataSectors * kSectorSize - data.size());

    // Four 128-byte entries fill the one directory sector. The root's child is entry 1, the
    // stream, and the root has no mini stream to start. The stream starts at sector 0, and two
    // unused entries follow.
    directoryEntry(out, QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0);
    directoryEntry(out, streamName, 2, kNoStream, 0, static_cast<quint32>(data.size()));
    directoryEntry(out, {}, 0, kNoStream, 0, 0);
    directoryEntry(out, {}, 0, kNoStream, 0, 0);

    const qsizetype totalSectors = dataSectors + directorySectors + fatSectors + difatSectors;
    // Every sector gets a FAT entry. Each data sector chains to the next and the last one ends the
    // chain. The directory is one sector, and FAT and DIFAT sectors carry their markers. Entries
    // past the last sector are free up to the end of the last FAT sector.
    for (qsizetype s = 0; s < fatSectors * kEntriesPerSector; ++s) {
        if (s < dataSectors)
            out.u32(s + 1 < dataSectors ? static_cast<quint32>(s + 1) : kEndOfChain);
        else if (s == directoryStart)
            out.u32(kEndOfChain);
        else if (s >= fatStart && s < difatStart)
            out.u32(kFatSector);
        else if (s >= difatStart && s < totalSectors)
            out.u32(kDifatSector);
        else
            out.u32(kFreeSector);
    }
    // Each DIFAT sector lists the next 127 FAT sectors after the header's 109 and ends with the
    // number of the next DIFAT sector.
    for (qsizetype d = 0; d < difatSectors; ++d) {
        for (int i = 0; i < kDifatPerSector; ++i) {
            const qsizetype fat = kHeaderDifatEntries + d * kDifatPerSector + i;
            out.u32(fat < fatSectors ? fatStart + static_cast<quint32>(fat) : kFreeSector);
        }
        out.u32(d + 1 < difatSectors ? difatStart + static_cast<quint32>(d + 1) : kEndOfChain);
    }
    return out.data();
}

} // namespace report
