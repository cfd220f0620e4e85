#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QStringList>
#include <QVariant>

namespace report::test {

// Reads back what the XLS export writes, independently of it: the compound file's
// sectors, FAT and directory, then the workbook stream's BIFF8 records. Throws
// std::runtime_error naming what does not hold.
class XlsReader
{
public:
    struct Sheet
    {
        QString name;
        // (column, row) to a text or a number.
        QHash<QPoint, QVariant> cells;
    };

    static QByteArray workbookStream(const QByteArray &file);
    static QList<Sheet> sheets(const QByteArray &file);
};

} // namespace report::test
