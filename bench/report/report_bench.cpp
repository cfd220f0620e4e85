// A 1,000-row list report to PDF through the engine (prepare, paginate, paint) against
// drawing the same texts at the same places with QPainter on a QPdfWriter directly.
// Both are measured in this run; the ratio is what counts.

#include "BenchFigures.h"

#include "report/MemoryDataSource.h"
#include "report/PdfExporter.h"
#include "report/ReportEngine.h"
#include "report/TextMeasurer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace report;

namespace {

using bench::median;

// With an odd repeat count, median() returns the single middle run: index 3 of the 7 sorted
// values.
constexpr int kRows = 1000;
constexpr int kRepeats = 7;

// A text cell kMm high of 5 mm at horizontal position x and width w; every other field keeps its
// default.
ReportObject text(const QString &name, double x, double w, const QString &content)
{
    ReportObject obj;
    obj.name = name;
    obj.xMm = x;
    obj.widthMm = w;
    obj.heightMm = 5;
    obj.text = content;
    return obj;
}

// A page header with four column titles, one data band with the four bracketed field references
// naming the columns that rows() declares, and a page footer with page numbering.
ReportTemplate listTemplate()
{
    ReportTemplate tmpl;
    tmpl.name = QStringLiteral("Bench");
    Band header;
    header.kind = Band::Kind::PageHeader;
    header.name = QStringLiteral("Header");
    header.heightMm = 6;
    header.objects = {text(QStringLiteral("H1"), 0, 30, QStringLiteral("Key")),
                      text(QStringLiteral("H2"), 30, 50, QStringLiteral("Plate")),
                      text(QStringLiteral("H3"), 80, 60, QStringLiteral("Material")),
                      text(QStringLiteral("H4"), 140, 40, QStringLiteral("Net"))};
    Band data;
    data.kind = Band::Kind::MasterData;
    data.name = QStringLiteral("Data");
    data.heightMm = 5;
    data.objects = {text(QStringLiteral("Key"), 0, 30, QStringLiteral("[XSorgu.KEY]")),
                    text(QStringLiteral("Plate"), 30, 50, QStringLiteral("[XSorgu.PLATE]")),
                    text(QStringLiteral("Material"), 80, 60, QStringLiteral("[XSorgu.MATERIAL]")),
                    text(QStringLiteral("Net"), 140, 40, QStringLiteral("[XSorgu.NET]"))};
    // Only the Net column is right-aligned; the others keep the default alignment.
    data.objects.last().hAlign = ReportObject::HAlign::Right;
    Band footer;
    footer.kind = Band::Kind::PageFooter;
    footer.name = QStringLiteral("Footer");
    footer.heightMm = 6;
    footer.objects = {text(QStringLiteral("Page"), 0, 60, QStringLiteral("Page [Page] of [TotalPages]"))};
    tmpl.bands = {header, data, footer};
    return tmpl;
}

// Row i holds key i+1, plate "34 TR " followed by 1000+i, material "Sand " followed by i mod 7,
// and net 10000+37*i; e.g. i = 2 gives 3, "34 TR 1002", "Sand 2", 10074.
MemoryDataSource rows()
{
    QList<QVariantList> data;
    for (int i = 0; i < kRows; ++i)
        data.append(
            {i + 1, QStringLiteral("34 TR %1").arg(1000 + i), QStringLiteral("Sand %1").arg(i % 7), 10000 + 37 * i});
    return MemoryDataSource(
        {QStringLiteral("KEY"), QStringLiteral("PLATE"), QStringLiteral("MATERIAL"), QStringLiteral("NET")}, data);
}

// The engine side's time covers building the data source, preparing the report and writing the
// PDF.
double engineRun(const ReportTemplate &tmpl, const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    MemoryDataSource data = rows();
    const PreparedReport report = ReportEngine().prepare(tmpl, data);
    PdfExporter::write(report, path);
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// The same texts, fonts and rectangles, drawn without the engine.
double directRun(const PreparedReport &report, const QString &path)
{
    // The direct side gets the report that main prepared outside any timer, so only opening the
    // file, painting and closing are measured, with the exporter's resolution.
    QElapsedTimer timer;
    timer.start();
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QPdfWriter writer(&file);
    writer.setResolution(PdfExporter::kResolution);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF());
    QPainter painter(&writer);
    // Millimetres to device dots: resolution in dots per inch over 25.4 mm per inch; at 300, a 30
    // mm wide cell becomes about 354 dots.
    const double scale = PdfExporter::kResolution / 25.4;
    for (int p = 0; p < report.pages.size(); ++p) {
        // The writer starts with one page open, so a new page is begun only before the second and
        // later pages.
        if (p > 0)
            writer.newPage();
        for (const PreparedItem &item : report.pages.at(p).items) {
            // Font and alignment are taken from each item's source object, so both sides draw with
            // the same settings.
            painter.setFont(TextMeasurer::fontOf(*item.source));
            const QRectF r(item.rectMm.left() * scale, item.rectMm.top() * scale, item.rectMm.width() * scale,
                           item.rectMm.height() * scale);
            painter.drawText(r, TextMeasurer::alignmentFlags(*item.source), item.text);
        }
    }
    // Ending the painter finishes the PDF output before the file is closed.
    painter.end();
    file.close();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    // Forced unconditionally, unlike the startup benchmark, so the run never needs a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const ReportTemplate tmpl = listTemplate();
    MemoryDataSource data = rows();
    // Prepared once here for the direct side's input and for the page count printed below.
    const PreparedReport prepared = ReportEngine().prepare(tmpl, data);
    std::vector<double> engine;
    std::vector<double> direct;
    // Alternate the two so that warm-up and machine load fall on both alike.
    engineRun(tmpl, dir.filePath(QStringLiteral("warm.pdf")));
    directRun(prepared, dir.filePath(QStringLiteral("warm-direct.pdf")));
    // Each repetition runs the engine then the direct side, overwriting the same two files each
    // time.
    for (int i = 0; i < kRepeats; ++i) {
        engine.push_back(engineRun(tmpl, dir.filePath(QStringLiteral("engine.pdf"))));
        direct.push_back(directRun(prepared, dir.filePath(QStringLiteral("direct.pdf"))));
    }
    const double e = median(engine);
    const double d = median(direct);
    std::printf("%d rows, %lld pages, median of %d runs\n", kRows, static_cast<long long>(prepared.pages.size()),
                kRepeats);
    std::printf("engine (prepare + paint to PDF): %8.1f ms\n", e);
    std::printf("direct QPainter on QPdfWriter:   %8.1f ms\n", d);
    // A ratio of the two medians, not a median of per-run ratios.
    std::printf("ratio engine/direct:             %8.2f (goal: at most 2.00)\n", e / d);
    return 0;
}
