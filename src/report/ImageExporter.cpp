#include "report/ImageExporter.h"

#include "report/PagePainter.h"
#include "report/ReportError.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

namespace report {

QImage ImageExporter::render(const PreparedPage &page, double dpi)
{
    const double pixelsPerMm = dpi / 25.4;
    QImage image(qCeil(page.sizeMm.width() * pixelsPerMm), qCeil(page.sizeMm.height() * pixelsPerMm),
                 QImage::Format_RGB32);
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

QStringList ImageExporter::write(const PreparedReport &report, const QString &path, const char *format, double dpi)
{
    QStringList written;
    const QFileInfo info(path);
    for (int p = 0; p < report.pages.size(); ++p) {
        const QString file = report.pages.size() == 1
            ? path
            : info.dir().filePath(
                  QStringLiteral("%1_%2.%3").arg(info.completeBaseName()).arg(p + 1).arg(info.suffix()));
        if (!render(report.pages.at(p), dpi).save(file, format, 90))
            throw ReportError(QStringLiteral("The image \"%1\" could not be written.").arg(file));
        written.append(file);
    }
    return written;
}

} // namespace report
