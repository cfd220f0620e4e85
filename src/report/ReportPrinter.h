#pragma once

#include "report/PreparedReport.h"

class QPrinter;

namespace report {

// Sends prepared pages to a printer, with its page sizes following the report.
class ReportPrinter
{
public:
    // Honours the printer's page range and copies as set by a print dialog.
    static void print(const PreparedReport &report, QPrinter &printer);
    // The system's default printer, no dialog; throws ReportError when there is none.
    static void printOnDefaultPrinter(const PreparedReport &report, const QString &documentName);
};

} // namespace report
