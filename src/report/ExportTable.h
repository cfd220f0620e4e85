#pragma once

#include "report/PreparedReport.h"

#include <QList>
#include <QStringList>

namespace report {

// The prepared pages read as rows of cells for the table-like exports (CSV, XLSX, ODT,
// DBF): texts whose tops line up form a row, ordered left to right.
class ExportTable
{
public:
    static QList<QStringList> rows(const PreparedReport &report);
    static QList<QStringList> rows(const PreparedPage &page);
    // A cell text that spreadsheets should take as a number: digits with an optional sign
    // and decimal point, and no leading zero that would be lost (a plate or a postcode).
    static bool plainNumber(const QString &text, double *value);
};

} // namespace report
