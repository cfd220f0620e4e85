#pragma once

#include "report/ReportObject.h"

#include <QRectF>
#include <QString>

namespace report {

// One object as it appears on a prepared page: evaluated text, final place in millimetres
// from the page's top left corner, and the template object it came from for its style.
struct PreparedItem
{
    const ReportObject *source = nullptr;
    QRectF rectMm;
    // For rich text its plain text, which find and the table-like exports read.
    QString text;
    bool checked = false;
    // Rich text: the evaluated HTML that is drawn.
    QString richText;
};

} // namespace report
