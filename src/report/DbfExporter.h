#pragma once

#include "report/PreparedReport.h"

#include <QByteArray>
#include <QDate>
#include <QString>

namespace report {

// A dBase III table of the report's rows: character fields F1, F2, ... as wide as their
// longest text (at most 254 bytes), texts in UTF-8.
class DbfExporter
{
public:
    static QByteArray toDbf(const PreparedReport &report, const QDate &updated = QDate::currentDate());
    static void write(const PreparedReport &report, const QString &path);
};

} // namespace report
