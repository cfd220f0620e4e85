/*
 * Rasterises prepared pages and writes one image file per page. render sizes a white RGB32 image
 * from the page's millimetre size and the dpi, stores that resolution in the image and lets
 * PagePainter draw into it. write renders each page, encodes it with GifEncoder or with Qt's image
 * writers, and hands the bytes to ExportFile.
 */
#include "report/ImageExporter.h"

#include "report/ExportFile.h"
#include "report/GifEncoder.h"
#include "report/PagePainter.h"
#include "report/ReportError.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPainter>

namespace report {

QImage ImageExporter::render(const PreparedPage &page, double dpi)
{
    // There are 25.4 mm to the inch: at 150 dpi a 210 mm width gives 210 × 150 / 25.4 ≈ 1240.2,
    // rounded up to 1241 pixels.
    const double pixelsPerMm = dpi / 25.4;
    QImage image(qCeil(page.sizeMm.width() * pixelsPerMm), qCeil(page.sizeMm.height() * pixelsPerMm),
                 QImage::Format_RGB32);
    // The stored resolution lets other programs show the image at its paper size. At 150 dpi it
    // comes to about 5906 dots per metre.
    const int dotsPerMeter = qRound(pixelsPerMm * 1000);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    PagePainter::paint(painter, page, pixelsPerMm);
    return image;
}

QStringList ImageExporter::write(const PreparedReport &report, const QString &path, const char *format, double dpi,
                                 const std::function<void(int)> &pageDone)
{
    QStringList written;
    const QFileInfo info(path);
    for (int p = 0; p < report.pages.size(); ++p) {
        // A single page keeps the given path unchanged.
        const QString file = report.pages.size() == 1
            ? path
            : info.dir().filePath(
                  QStringLiteral("%1_%2.%3").arg(info.completeBaseName()).arg(p + 1).arg(info.suffix()));
        const QImage image = render(report.pages.at(p), dpi);
        QByteArray bytes;
        if (qstrcmp(format, "GIF") == 0) {
            bytes = GifEncoder::encode(image);
        } else {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            // A failed encode throws before this page's file is written, and the files of earlier
            // pages stay on disk.
            if (!image.save(&buffer, format, 90))
                throw ReportError(QStringLiteral("The image \"%1\" could not be made.").arg(file));
        }
        ExportFile::write(file, bytes);
        written.append(file);
        if (pageDone)
            pageDone(p + 1);
    }
    return written;
}

} // namespace report
