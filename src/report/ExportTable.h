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
};

} // namespace report
