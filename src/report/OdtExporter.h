#pragma once

#include "report/PreparedReport.h"

#include <QByteArray>
#include <QString>

namespace report {

// An OpenDocument text: each page a table of its rows, a page break between pages.
class OdtExporter
{
public:
    static QByteArray toOdt(const PreparedReport &report);
    static void write(const PreparedReport &report, const QString &path);
};

} // namespace report
