/*
 * Prints prepared pages by turning the printer's page range into zero-based page indices and
 * leaving the painting to PdfExporter.
 */
#include "report/ReportPrinter.h"

#include "report/PdfExporter.h"
#include "report/ReportError.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace report {

void ReportPrinter::print(const PreparedReport &report, QPrinter &printer)
{
    int from = 0;
    int to = static_cast<int>(report.pages.size()) - 1;
    // Printer page numbers start at 1 and a fromPage of 0 means no range was chosen; pages 2 to 9
    // of a 5-page report give from 1 and to 4.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = printer.fromPage() - 1;
        to = std::min(to, printer.toPage() - 1);
    }
    // A range starting past the last page, or a report without pages, prints nothing.
    if (from > to || report.pages.isEmpty())
        return;
    // Item positions already include the report's margins, so painting starts at the paper's
    // corner.
    printer.setFullPage(true);
    PdfExporter::paintPages(report, printer, from, to);
}

void ReportPrinter::printOnDefaultPrinter(const PreparedReport &report, const QString &documentName)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        throw ReportError(QStringLiteral("No default printer is set up."));
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(documentName);
    print(report, printer);
}

} // namespace report
