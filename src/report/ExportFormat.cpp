/*
 * Maps export format names to the exporter classes and builds file-dialog filters from them. write
 * matches the name without regard to case and hands the prepared report and path to the matching
 * exporter. Only the PDF and image exporters receive the pageDone callback, and only the image
 * exporters return their own list of written files.
 */
#include "report/ExportFormat.h"

#include "report/CsvExporter.h"
#include "report/DbfExporter.h"
#include "report/HtmlExporter.h"
#include "report/ImageExporter.h"
#include "report/OdsExporter.h"
#include "report/OdtExporter.h"
#include "report/PdfExporter.h"
#include "report/ReportError.h"
#include "report/RtfExporter.h"
#include "report/TextExporter.h"
#include "report/XlsExporter.h"
#include "report/XlsxExporter.h"

namespace report {

QStringList ExportFormat::names()
{
    // This order is what callers show and what the unknown-format message lists; write also
    // accepts "jpg", which is not listed here.
    return {QStringLiteral("pdf"),  QStringLiteral("html"), QStringLiteral("rtf"), QStringLiteral("png"),
            QStringLiteral("jpeg"), QStringLiteral("gif"),  QStringLiteral("csv"), QStringLiteral("xls"),
            QStringLiteral("xlsx"), QStringLiteral("ods"),  QStringLiteral("odt"), QStringLiteral("dbf"),
            QStringLiteral("txt")};
}

QString ExportFormat::fileFilter(const QString &name)
{
    // Only the suffix changes: "jpeg" gives "JPEG (*.jpg)", and "pdf" gives "PDF (*.pdf)".
    const QString suffix = name == QLatin1String("jpeg") ? QStringLiteral("jpg") : name;
    return QStringLiteral("%1 (*.%2)").arg(name.toUpper(), suffix);
}

QStringList ExportFormat::write(const PreparedReport &report, const QString &name, const QString &path,
                                const std::function<void(int)> &pageDone)
{
    // Lower-casing lets "PDF" or "Png" pick the same exporter as "pdf" or "png".
    const QString format = name.toLower();
    // The image formats return the image exporter's own list, since it may write one file per
    // page, and pass 150 along with the format name; every other format reports the given path.
    if (format == QLatin1String("pdf"))
        PdfExporter::write(report, path, {}, pageDone);
    else if (format == QLatin1String("html"))
        HtmlExporter::write(report, path);
    else if (format == QLatin1String("csv"))
        CsvExporter::write(report, path);
    else if (format == QLatin1String("png"))
        return ImageExporter::write(report, path, "PNG", 150, pageDone);
    else if (format == QLatin1String("jpeg") || format == QLatin1String("jpg"))
        return ImageExporter::write(report, path, "JPEG", 150, pageDone);
    else if (format == QLatin1String("gif"))
        return ImageExporter::write(report, path, "GIF", 150, pageDone);
    else if (format == QLatin1String("rtf"))
        RtfExporter::write(report, path);
    else if (format == QLatin1String("xls"))
        XlsExporter::write(report, path);
    else if (format == QLatin1String("ods"))
        OdsExporter::write(report, path);
    else if (format == QLatin1String("txt"))
        TextExporter::write(report, path);
    else if (format == QLatin1String("xlsx"))
        XlsxExporter::write(report, path);
    else if (format == QLatin1String("odt"))
        OdtExporter::write(report, path);
    else if (format == QLatin1String("dbf"))
        DbfExporter::write(report, path);
    else
        throw ReportError(QStringLiteral("Unknown export format \"%1\"; known are %2.")
                              .arg(name, names().join(QStringLiteral(", "))));
    return {path};
}

} // namespace report
