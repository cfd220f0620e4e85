#pragma once

#include "report/ReportTemplate.h"

#include <QString>

namespace report {

// The templates a new database is delivered with: the weighing ticket of group 31 and the
// invoice of group 39, written over the fields of those groups' statements.
class SeedTemplates
{
public:
    static constexpr int kTicketKey = 1;
    static constexpr int kInvoiceKey = 2;

    static ReportTemplate weighingTicket();
    static ReportTemplate invoice();
    // INSERT statements for SQL01_FRREPORTS with the stored (gzip) form as hex literals.
    static QString insertStatements();
};

} // namespace report
