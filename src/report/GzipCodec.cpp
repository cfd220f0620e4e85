/*
 * Compresses and expands whole gzip streams in memory through zlib. compress makes a single
 * deflate call into a buffer sized by deflateBound. decompress inflates in fixed chunks and stops
 * once the output passes a size limit.
 */
#include "report/GzipCodec.h"

#include "report/ReportError.h"

#include <zlib.h>

namespace report {

namespace {

// windowBits above 15 select the gzip wrapper instead of zlib's own.
constexpr int kGzipWindowBits = 15 + 16;

} // namespace

bool GzipCodec::isGzip(const QByteArray &bytes)
{
    // Checks only the two gzip magic bytes, not whether the rest of the stream is valid.
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes.at(0)) == 0x1F &&
        static_cast<unsigned char>(bytes.at(1)) == 0x8B;
}

QByteArray GzipCodec::compress(const QByteArray &plain)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw ReportError(QStringLiteral("The compressor could not start."));
    // deflateBound gives the largest possible output, so a single Z_FINISH call can complete the
    // stream.
    QByteArray out(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(plain.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(plain.constData()));
    stream.avail_in = static_cast<uInt>(plain.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    const auto written = static_cast<qsizetype>(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw ReportError(QStringLiteral("The template could not be compressed."));
    out.truncate(written);
    return out;
}

QByteArray GzipCodec::decompress(const QByteArray &gzip, qsizetype maxSize)
{
    z_stream stream{};
    if (inflateInit2(&stream, kGzipWindowBits) != Z_OK)
        throw ReportError(QStringLiteral("The decompressor could not start."));
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(gzip.constData()));
    stream.avail_in = static_cast<uInt>(gzip.size());
    QByteArray out;
    char buffer[16384];
    int result = Z_OK;
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(buffer);
        stream.avail_out = sizeof buffer;
        result = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer, static_cast<qsizetype>(sizeof buffer - stream.avail_out));
        // No progress with all input used means the stream was cut short; result is then not
        // Z_STREAM_END, and the error below is thrown.
        if (result == Z_BUF_ERROR && stream.avail_in == 0)
            break;
        // The limit is checked after each chunk, so up to 16384 bytes beyond maxSize can be
        // inflated before the throw.
        if (out.size() > maxSize) {
            inflateEnd(&stream);
            throw ReportError(QStringLiteral("The compressed template expands beyond %1 bytes.").arg(maxSize));
        }
    }
    inflateEnd(&stream);
    // A damaged stream ends the loop with an error code such as Z_DATA_ERROR and is reported here
    // as well.
    if (result != Z_STREAM_END)
        throw ReportError(QStringLiteral("The compressed template is damaged or incomplete."));
    return out;
}

} // namespace report
