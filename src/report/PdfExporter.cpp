#include "report/PdfExporter.h"

#include "report/PagePainter.h"
#include "report/ReportError.h"

#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

namespace report {

namespace {

QPageLayout layoutOf(const PreparedPage &page)
{
    return QPageLayout(QPageSize(page.sizeMm, QPageSize::Millimeter), QPageLayout::Portrait, QMarginsF(),
                       QPageLayout::Millimeter);
}

} // namespace

void PdfExporter::write(const PreparedReport &report, const QString &path, const QString &title)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(QStringLiteral("The PDF file \"%1\" could not be written: %2").arg(path, file.errorString()));
    QPdfWriter writer(&file);
    writer.setResolution(kResolution);
    writer.setCreator(QStringLiteral("Velmor"));
    writer.setTitle(title.isEmpty() && report.tmpl ? report.tmpl->name : title);
    paintPages(report, writer);
    file.close();
    if (file.error() != QFileDevice::NoError)
        throw ReportError(QStringLiteral("The PDF file \"%1\" could not be written: %2").arg(path, file.errorString()));
}

void PdfExporter::paintPages(const PreparedReport &report, QPagedPaintDevice &device, int fromPage, int toPage)
{
    if (report.pages.isEmpty())
        return;
    const int last =
        toPage < 0 ? static_cast<int>(report.pages.size()) - 1 : std::min<int>(toPage, report.pages.size() - 1);
    device.setPageLayout(layoutOf(report.pages.at(fromPage)));
    QPainter painter;
    if (!painter.begin(&device))
        throw ReportError(QStringLiteral("Printing could not start."));
    const double pixelsPerMm = device.logicalDpiX() / 25.4;
    for (int p = fromPage; p <= last; ++p) {
        if (p > fromPage) {
            if (report.pages.at(p).sizeMm != report.pages.at(p - 1).sizeMm)
                device.setPageLayout(layoutOf(report.pages.at(p)));
            device.newPage();
        }
        // A printer's page may start at its unprintable margin; draw from the paper's corner.
        const QRect paper = device.pageLayout().fullRectPixels(device.logicalDpiX());
        const QRect printable = device.pageLayout().paintRectPixels(device.logicalDpiX());
        painter.save();
        painter.translate(paper.topLeft() - printable.topLeft());
        PagePainter::paint(painter, report.pages.at(p), pixelsPerMm);
        painter.restore();
    }
    painter.end();
}

} // namespace report
