#pragma once

#include <QByteArray>

namespace report {

// gzip streams (RFC 1952) through zlib.
class GzipCodec
{
public:
    static bool isGzip(const QByteArray &bytes);
    static QByteArray compress(const QByteArray &plain);
    // Throws ReportError when the stream is damaged or cut short.
    static QByteArray decompress(const QByteArray &gzip);
};

} // namespace report
