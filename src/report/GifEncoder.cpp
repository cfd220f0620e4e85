/*
 * Writes a single-frame GIF89a. The file has a header with a 256-entry global colour table, one
 * image descriptor covering the whole picture, and its pixel indices compressed with LZW. compress
 * feeds variable-width codes to CodeStream, which packs them into bytes and wraps them in
 * length-prefixed sub-blocks.
 */
#include "report/GifEncoder.h"

#include "report/ByteWriter.h"
#include "report/ReportError.h"

#include <QHash>

namespace report {

namespace {

constexpr int kColourBits = 8;
constexpr int kMaxCode = 4095;

// Codes of growing width, least significant bit first, in sub-blocks of up to 255 bytes.
class CodeStream
{
public:
    void put(int code, int width)
    {
        // Fewer than 8 bits stay pending between calls, and codes are at most 12 bits wide, so the
        // buffer never holds more than 19 bits.
        m_bits |= static_cast<quint32>(code) << m_count;
        m_count += width;
        while (m_count >= 8) {
            m_bytes.append(static_cast<char>(m_bits & 0xFF));
            m_bits >>= 8;
            m_count -= 8;
        }
    }

    void finish(ByteWriter &out)
    {
        if (m_count > 0)
            m_bytes.append(static_cast<char>(m_bits & 0xFF));
        // Each sub-block is prefixed by its length: 600 bytes go out as blocks of 255, 255 and 90,
        // and a zero byte then ends the data.
        for (qsizetype at = 0; at < m_bytes.size(); at += 255) {
            const QByteArray block = m_bytes.mid(at, 255);
            out.u8(static_cast<quint8>(block.size()));
            out.bytes(block);
        }
        out.u8(0);
    }

private:
    QByteArray m_bytes;
    quint32 m_bits = 0;
    int m_count = 0;
};

void compress(const QImage &indexed, ByteWriter &out)
{
    // With 8-bit colour, 256 is the clear code and 257 ends the data; new strings are numbered
    // from 258 and start with 9-bit codes.
    const int clear = 1 << kColourBits;
    const int end = clear + 1;
    out.u8(kColourBits);
    CodeStream codes;
    QHash<quint32, int> table;
    int next = end + 1;
    int width = kColourBits + 1;
    codes.put(clear, width);
    int prefix = -1;
    for (int y = 0; y < indexed.height(); ++y) {
        const uchar *line = indexed.constScanLine(y);
        for (int x = 0; x < indexed.width(); ++x) {
            const int pixel = line[x];
            if (prefix < 0) {
                prefix = pixel;
                continue;
            }
            // A prefix code fits in 12 bits, so shifting it past the 8-bit pixel gives each pair
            // of string and pixel its own key.
            const quint32 key = static_cast<quint32>(prefix) << 8 | static_cast<quint32>(pixel);
            const auto found = table.constFind(key);
            if (found != table.constEnd()) {
                prefix = *found;
                continue;
            }
            codes.put(prefix, width);
            table.insert(key, next);
            // The decoder widens its codes as soon as the next code no longer fits.
            if (next == (1 << width) && width < 12)
                ++width;
            // Past 4095 the table is full, so a clear code is sent and both numbering and width
            // start over, just as the decoder does when it reads that code.
            if (++next > kMaxCode) {
                codes.put(clear, width);
                table.clear();
                next = end + 1;
                width = kColourBits + 1;
            }
            prefix = pixel;
        }
    }
    // The last pending string is flushed; an image without pixels sends only the clear and end
    // codes.
    if (prefix >= 0)
        codes.put(prefix, width);
    codes.put(end, width);
    codes.finish(out);
}

} // namespace

QByteArray GifEncoder::encode(const QImage &image)
{
    if (image.width() > 0xFFFF || image.height() > 0xFFFF)
        throw ReportError(QStringLiteral("An image of %1 x %2 pixels is larger than GIF allows.")
                              .arg(image.width())
                              .arg(image.height()));
    // Exact colours where there are few enough, a thresholded palette otherwise: dithering
    // would speckle the plain areas of a page.
    const QImage indexed = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    ByteWriter out;
    out.bytes(QByteArrayLiteral("GIF89a"));
    out.u16(static_cast<quint16>(indexed.width()));
    out.u16(static_cast<quint16>(indexed.height()));
    out.u8(0xF0 | (kColourBits - 1)); // a global table of 256 colours
    out.u8(0);
    out.u8(0);
    const QList<QRgb> colours = indexed.colorTable();
    for (int i = 0; i < (1 << kColourBits); ++i) {
        // The palette is padded with black up to the 256 entries that the header declares.
        const QRgb c = i < colours.size() ? colours.at(i) : qRgb(0, 0, 0);
        out.u8(static_cast<quint8>(qRed(c)));
        out.u8(static_cast<quint8>(qGreen(c)));
        out.u8(static_cast<quint8>(qBlue(c)));
    }
    // The image descriptor places the image at 0,0 at full size; its zero flags byte means no
    // local colour table and no interlacing.
    out.u8(0x2C);
    out.u16(0);
    out.u16(0);
    out.u16(static_cast<quint16>(indexed.width()));
    out.u16(static_cast<quint16>(indexed.height()));
    out.u8(0);
    compress(indexed, out);
    out.u8(0x3B);
    return out.data();
}

} // namespace report
