#pragma once

#include <QByteArray>
#include <QImage>

namespace report {

// GIF89a images (Qt reads GIF but does not write it): the image is reduced to a palette
// of at most 256 colours and compressed with LZW.
class GifEncoder
{
public:
    // Throws ReportError for an image larger than GIF allows (65535 pixels a side).
    static QByteArray encode(const QImage &image);
};

} // namespace report
