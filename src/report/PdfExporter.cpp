/*
 * Renders prepared pages with QPainter onto a paged device: an in-memory PDF handed to ExportFile,
 * or a device the caller set up, such as a printer. Each page gets a layout of its own millimetre
 * size, and pageDone after each page can end the run by throwing.
 */
#include "report/PdfExporter.h"

#include "report/ExportFile.h"
#include "report/PagePainter.h"
#include "report/ReportError.h"

#include <QBuffer>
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

void PdfExporter::write(const PreparedReport &report, const QString &path, const QString &title,
                        const std::function<void(int)> &pageDone)
{
    QByteArray bytes;
    {
        // The PDF is built in memory, so a throw from paintPages skips ExportFile::write and no
        // file is written.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(kResolution);
        writer.setCreator(QStringLiteral("Velmor"));
        // An empty title falls back to the template's name.
        writer.setTitle(title.isEmpty() && report.tmpl ? report.tmpl->name : title);
        paintPages(report, writer, 0, -1, pageDone);
    }
    ExportFile::write(path, bytes);
}

void PdfExporter::paintPages(const PreparedReport &report, QPagedPaintDevice &device, int fromPage, int toPage,
                             const std::function<void(int)> &pageDone)
{
    // An empty report paints nothing and never starts the painter.
    if (report.pages.isEmpty())
        return;
    // A negative toPage means the last page, and a larger one is cut down to it: with 10 pages and
    // toPage 15, last is 9.
    const int last =
        toPage < 0 ? static_cast<int>(report.pages.size()) - 1 : std::min<int>(toPage, report.pages.size() - 1);
    device.setPageLayout(layoutOf(report.pages.at(fromPage)));
    QPainter painter;
    if (!painter.begin(&device))
        throw ReportError(QStringLiteral("Printing could not start."));
    // For example, 1200 dpi gives about 47.24 pixels per millimetre.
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
        // Shifting by paper minus printable moves the origin back to the paper's corner. With zero
        // margins both rectangles match and nothing moves.
        painter.translate(paper.topLeft() - printable.topLeft());
        PagePainter::paint(painter, report.pages.at(p), pixelsPerMm);
        painter.restore();
        if (pageDone) {
            try {
                pageDone(p - fromPage + 1);
            } catch (...) {
                painter.end();
                throw;
            }
        }
    }
    painter.end();
}

} // namespace report
