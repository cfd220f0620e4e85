#pragma once

#include "report/Aggregate.h"
#include "report/ReportObject.h"

#include <QHash>
#include <QList>
#include <QRectF>
#include <QVariant>

namespace report {

// A cross table being filled while a report runs: one row per distinct row heading, one
// column per distinct column heading, each cell the aggregate of the values that met there,
// with totals of rows, of columns and of all.
class CrossTable
{
public:
    enum class Role { ColumnHeading, RowHeading, Value, Total };

    struct Cell
    {
        QRectF rectMm;
        QString text;
        Role role = Role::Value;
    };

    // A part of the table that fits on a page: its cells relative to its top left corner.
    struct Piece
    {
        QList<Cell> cells;
        double heightMm = 0;
    };

    explicit CrossTable(const ReportObject &object);

    const ReportObject &object() const { return *m_object; }
    void reset();
    void add(const QVariant &row, const QVariant &column, const QVariant &value);

    // Columns that do not fit in widthMm go on in further blocks below, each repeating the
    // row headings; rows that do not fit in heightMm go on in further pieces, each repeating
    // the column headings. Every piece is at most heightMm high when a heading row and
    // one row fit at all.
    QList<Piece> pieces(double widthMm, double heightMm) const;

private:
    struct Axis
    {
        QList<QVariant> keys;
        QHash<QString, int> index;
        QList<Aggregate> totals;

        int indexOf(const QVariant &key, const Aggregate &empty);
        // Positions of the keys in ascending order.
        QList<int> sorted() const;
    };

    QString heading(const QVariant &key) const;

    const ReportObject *m_object;
    Axis m_rows;
    Axis m_columns;
    QHash<std::pair<int, int>, Aggregate> m_cells;
    Aggregate m_total;
};

} // namespace report
