/*
 * Writes the report's rows as a BIFF8 workbook inside a compound file. The workbook stream is
 * built in one ByteWriter: the globals (BOF, code page, window, fonts, formats, style), then one
 * BOUNDSHEET per sheet, the shared-string table and EOF, and finally each sheet's records. The
 * sheets are built first in separate buffers, because the string table ahead of them needs their
 * count of string cells. Each BOUNDSHEET's offset field is then patched with the position where
 * its sheet lands.
 */
#include "report/XlsExporter.h"

#include "report/ByteWriter.h"
#include "report/CompoundFile.h"
#include "report/ExportFile.h"
#include "report/ExportTable.h"
#include "report/ReportError.h"

#include <QHash>
#include <QRegularExpression>

namespace report {

namespace {

enum Record : quint16 {
    kBof = 0x0809,
    kEof = 0x000A,
    kCodePage = 0x0042,
    kWindow1 = 0x003D,
    kFont = 0x0031,
    kXf = 0x00E0,
    kStyle = 0x0293,
    kBoundSheet = 0x0085,
    kSst = 0x00FC,
    kExtSst = 0x00FF,
    kContinue = 0x003C,
    kDimensions = 0x0200,
    kWindow2 = 0x023E,
    kLabelSst = 0x00FD,
    kNumber = 0x0203,
};

// The longest body a record may have; longer contents go on in CONTINUE records.
constexpr int kMaxRecordBody = 8224;
// Index of the sixteenth XF record that globalsHead writes; every cell refers to it.
constexpr quint16 kCellXf = 15;
// The index of the string table has at most this many entries of at least eight strings.
constexpr int kMaxBuckets = 128;
constexpr int kMinStringsPerBucket = 8;

// Record layout: type, body length, body. Only SharedStrings splits long contents; the other
// bodies here are short.
void record(ByteWriter &out, quint16 type, const QByteArray &body)
{
    out.u16(type);
    out.u16(static_cast<quint16>(body.size()));
    out.bytes(body);
}

// Callers pass 0x0005 for the globals part and 0x0010 for each sheet.
void bof(ByteWriter &out, quint16 kind)
{
    ByteWriter body;
    body.u16(0x0600); // BIFF8
    body.u16(kind);
    body.u16(0x0DBB);
    body.u16(0x07CC);
    body.u32(0);
    body.u32(0x06);
    record(out, kBof, body.data());
}

// A short text with its length in one byte: Latin-1 when it fits, else UTF-16.
QByteArray shortText(const QString &text)
{
    ByteWriter out;
    // The length byte counts characters, not bytes; the callers pass a font name and sheet names
    // of at most 31 characters.
    const bool wide = std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0xFF; });
    out.u8(static_cast<quint8>(text.size()));
    out.u8(wide ? 1 : 0);
    for (const QChar c : text) {
        if (wide)
            out.u16(c.unicode());
        else
            out.u8(static_cast<quint8>(c.unicode()));
    }
    return out.data();
}

void globalsHead(ByteWriter &out)
{
    bof(out, 0x0005);
    ByteWriter codePage;
    codePage.u16(1200); // UTF-16
    record(out, kCodePage, codePage.data());
    ByteWriter window;
    window.u16(0);
    window.u16(0);
    window.u16(0x3000);
    window.u16(0x2000);
    window.u16(0x0038);
    window.u16(0);
    window.u16(0);
    window.u16(1);
    window.u16(0x0258);
    record(out, kWindow1, window.data());
    // Readers expect several fonts; the fifth index is never used by convention.
    for (int i = 0; i < 5; ++i) {
        ByteWriter font;
        font.u16(200); // 10 pt in twentieths
        font.u16(0);
        font.u16(0x7FFF);
        font.u16(400);
        font.u16(0);
        font.u8(0);
        font.u8(0);
        font.u8(0);
        font.u8(0);
        font.bytes(shortText(QStringLiteral("Arial")));
        record(out, kFont, font.data());
    }
    // Fifteen style formats, then the one cell format every cell uses.
    for (int i = 0; i <= kCellXf; ++i) {
        ByteWriter xf;
        xf.u16(0);
        xf.u16(0);
        xf.u16(i < kCellXf ? 0xFFF5 : 0x0001);
        xf.u8(0x20);
        xf.u8(0);
        xf.u8(0);
        xf.u8(i == 0 || i == kCellXf ? 0x00 : 0xF4);
        xf.u32(0);
        xf.u32(0);
        xf.u16(0x20C0);
        record(out, kXf, xf.data());
    }
    ByteWriter style;
    style.u16(0x8000);
    style.u8(0);
    style.u8(0xFF);
    record(out, kStyle, style.data());
}

// The shared strings, split into CONTINUE records; a string cut in two takes its option
// byte again at the start of the continuation. Every string is written as UTF-16.
class SharedStrings
{
public:
    // Equal texts share one entry. A new text gets the next index, which is its position in
    // m_strings and therefore in the written table.
    quint32 indexOf(const QString &text)
    {
        const auto found = m_index.constFind(text);
        if (found != m_index.constEnd())
            return *found;
        const auto index = static_cast<quint32>(m_strings.size());
        m_index.insert(text, index);
        m_strings.append(text);
        return index;
    }

    // total is the number of string cells, counting repeats, while the second count is the number
    // of distinct strings. Bucket size is ceil(n / 128) but at least 8: 2000 strings give 16 per
    // bucket and 125 buckets, while 500 strings give 8 and 63 buckets.
    void write(ByteWriter &out, quint32 total) const
    {
        const qsizetype sstStart = out.size();
        const auto perBucket = static_cast<quint16>(
            std::max<qsizetype>(kMinStringsPerBucket, (m_strings.size() + kMaxBuckets - 1) / kMaxBuckets));
        QList<std::pair<quint32, quint16>> buckets;
        ByteWriter body;
        body.u32(total);
        body.u32(static_cast<quint32>(m_strings.size()));
        qsizetype recordStart = sstStart;
        quint16 type = kSst;
        // Writes the current body as a record and notes where the next record's header starts.
        // Every record after the first is a CONTINUE.
        auto flush = [&] {
            record(out, type, body.data());
            recordStart = out.size();
            body = ByteWriter();
            type = kContinue;
        };
        for (qsizetype i = 0; i < m_strings.size(); ++i) {
            const QString &text = m_strings.at(i);
            // The header of a string (length and options) and its first character stay together.
            if (body.size() + 5 > kMaxRecordBody)
                flush();
            if (i % perBucket == 0) {
                // The first value is the string's offset from the stream start. The second is its
                // offset within its record, counting the 4-byte record header.
                const qsizetype at = recordStart + 4 + body.size();
                buckets.append({static_cast<quint32>(at), static_cast<quint16>(at - recordStart)});
            }
            body.u16(static_cast<quint16>(text.size()));
            body.u8(0x01);
            for (const QChar c : text) {
                if (body.size() + 2 > kMaxRecordBody) {
                    flush();
                    body.u8(0x01);
                }
                body.u16(c.unicode());
            }
        }
        // This runs even with no strings, so the table always exists with its two counts.
        flush();
        ByteWriter ext;
        ext.u16(perBucket);
        for (const auto &[offset, inRecord] : buckets) {
            ext.u32(offset);
            ext.u16(inRecord);
            ext.u16(0);
        }
        record(out, kExtSst, ext.data());
    }

private:
    QList<QString> m_strings;
    QHash<QString, quint32> m_index;
};

// Records one sheet. DIMENSIONS covers rows 0 to rows.size() and the widest row's column count.
// Empty cells get no record, text that plainNumber accepts becomes a NUMBER, and all other text
// becomes a LABELSST of at most kMaxCellLength characters. Each LABELSST adds one to total.
void sheet(ByteWriter &out, const QList<QStringList> &rows, SharedStrings &strings, quint32 &total)
{
    bof(out, 0x0010);
    qsizetype columns = 0;
    for (const QStringList &row : rows)
        columns = std::max(columns, row.size());
    ByteWriter dimensions;
    dimensions.u32(0);
    dimensions.u32(static_cast<quint32>(rows.size()));
    dimensions.u16(0);
    dimensions.u16(static_cast<quint16>(columns));
    dimensions.u16(0);
    record(out, kDimensions, dimensions.data());
    ByteWriter window;
    window.u16(0x06B6);
    window.u16(0);
    window.u16(0);
    window.u32(0x40);
    window.u16(0);
    window.u16(0);
    window.u32(0);
    record(out, kWindow2, window.data());
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows.at(r).size(); ++c) {
            const QString &text = rows.at(r).at(c);
            if (text.isEmpty())
                continue;
            ByteWriter cell;
            // r stays below kMaxRows (65536), so it fits in 16 bits.
            cell.u16(static_cast<quint16>(r));
            cell.u16(static_cast<quint16>(c));
            cell.u16(kCellXf);
            double number = 0;
            if (ExportTable::plainNumber(text, &number)) {
                cell.f64(number);
                record(out, kNumber, cell.data());
            } else {
                cell.u32(strings.indexOf(text.left(XlsExporter::kMaxCellLength)));
                ++total;
                record(out, kLabelSst, cell.data());
            }
        }
    }
    record(out, kEof, {});
}

QString sheetName(const PreparedReport &report, int index, int count)
{
    QString name = report.tmpl && !report.tmpl->name.isEmpty() ? report.tmpl->name : QStringLiteral("Report");
    name.remove(QRegularExpression(QStringLiteral(R"([\[\]:*?/\\])")));
    if (name.isEmpty())
        name = QStringLiteral("Report");
    const QString suffix = count > 1 ? QStringLiteral(" %1").arg(index + 1) : QString();
    return name.left(31 - suffix.size()) + suffix;
}

} // namespace

QByteArray XlsExporter::toXls(const PreparedReport &report)
{
    const QList<QStringList> rows = ExportTable::rows(report);
    // Column overflow is refused before anything is written; row overflow is handled by adding
    // sheets.
    for (const QStringList &row : rows) {
        if (row.size() > kMaxColumns)
            throw ReportError(QStringLiteral("A row of the report has %1 cells; an XLS sheet holds %2 columns.")
                                  .arg(row.size())
                                  .arg(kMaxColumns));
    }
    QList<QList<QStringList>> sheets;
    // The isEmpty test gives an empty report one empty sheet. 70000 rows give sheets of 65536 and
    // 4464 rows.
    for (qsizetype first = 0; first < rows.size() || sheets.isEmpty(); first += kMaxRows)
        sheets.append(rows.mid(first, kMaxRows));

    ByteWriter out;
    globalsHead(out);
    QList<qsizetype> offsetAt;
    for (int s = 0; s < sheets.size(); ++s) {
        ByteWriter bound;
        bound.u32(0);
        bound.u16(0);
        bound.bytes(shortText(sheetName(report, s, static_cast<int>(sheets.size()))));
        // This points at the record's first body field, the zero written above, which is patched
        // later.
        offsetAt.append(out.size() + 4);
        record(out, kBoundSheet, bound.data());
    }
    // The string table comes before the sheets but counts their cells: the sheets are made
    // first, aside, and the table's total is known from them.
    SharedStrings strings;
    quint32 total = 0;
    QList<ByteWriter> sheetBytes;
    for (const QList<QStringList> &sheetRows : std::as_const(sheets)) {
        ByteWriter bytes;
        sheet(bytes, sheetRows, strings, total);
        sheetBytes.append(bytes);
    }
    strings.write(out, total);
    record(out, kEof, {});
    for (int s = 0; s < sheets.size(); ++s) {
        // At this moment out.size() is the offset where this sheet's BOF will start.
        out.patch32(offsetAt.at(s), static_cast<quint32>(out.size()));
        out.bytes(sheetBytes.at(s).data());
    }
    return CompoundFile::withStream(QStringLiteral("Workbook"), out.data());
}

void XlsExporter::write(const PreparedReport &report, const QString &path)
{
    ExportFile::write(path, toXls(report));
}

} // namespace report
