#pragma once

#include <QByteArray>

namespace report {

// gzip streams (RFC 1952) through zlib.
class GzipCodec
{
public:
    static bool isGzip(const QByteArray &bytes);
    static QByteArray compress(const QByteArray &plain);
    // Far above any template, pictures included.
    static constexpr qsizetype kMaxExpandedSize = 32 * 1024 * 1024;

    // Throws ReportError when the stream is damaged, cut short or expands beyond maxSize.
    static QByteArray decompress(const QByteArray &gzip, qsizetype maxSize = kMaxExpandedSize);
};

} // namespace report
