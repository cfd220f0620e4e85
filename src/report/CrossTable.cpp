/*
 * Gathers values into a grid keyed by distinct row and column values and lays that grid out for
 * pages. add gives each new key the next index on its axis, in the order first seen. It adds the
 * value to the cell's aggregate, to its row's and column's totals and to the grand total. pieces
 * sorts both axes only for display, adds a totals row and column, and cuts the grid into
 * page-sized pieces. reset empties all of it so that the same object can be filled again.
 */
#include "report/CrossTable.h"

#include <algorithm>
#include <numeric>

namespace report {

namespace {

// Builds the hash key for an axis. The type name keeps 1 and "1" apart, and null gets a marker
// without the colon that every other key has.
QString keyText(const QVariant &key)
{
    return key.isNull() ? QStringLiteral("\x01null") : QString::fromLatin1(key.typeName()) + u':' + key.toString();
}

// Nulls sort first. Otherwise QVariant ordering decides, and values it cannot order, or finds
// equivalent, fall back to a locale-aware comparison of their text.
bool lessThan(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && !b.isNull();
    const QPartialOrdering order = QVariant::compare(a, b);
    if (order == QPartialOrdering::Less || order == QPartialOrdering::Greater)
        return order == QPartialOrdering::Less;
    return a.toString().localeAwareCompare(b.toString()) < 0;
}

} // namespace

CrossTable::CrossTable(const ReportObject &object) : m_object(&object), m_total(object.crossFunction, {})
{}

// Returns the key's position, appending the key with an empty total when it is new, so that keys,
// index and totals stay the same length.
int CrossTable::Axis::indexOf(const QVariant &key, const Aggregate &empty)
{
    const QString text = keyText(key);
    const auto found = index.constFind(text);
    if (found != index.constEnd())
        return *found;
    const int at = static_cast<int>(keys.size());
    keys.append(key);
    index.insert(text, at);
    totals.append(empty);
    return at;
}

QList<int> CrossTable::Axis::sorted() const
{
    QList<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    // The sort is stable, so keys that compare equal keep the order they were first seen in.
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) { return lessThan(keys.at(a), keys.at(b)); });
    return order;
}

void CrossTable::reset()
{
    m_rows = Axis();
    m_columns = Axis();
    m_cells.clear();
    m_total.reset();
}

void CrossTable::add(const QVariant &row, const QVariant &column, const QVariant &value)
{
    // A new cell starts from a copy of an empty aggregate of the object's cross function.
    const Aggregate empty(m_object->crossFunction, {});
    const int r = m_rows.indexOf(row, empty);
    const int c = m_columns.indexOf(column, empty);
    auto cell = m_cells.find({r, c});
    if (cell == m_cells.end())
        cell = m_cells.insert({r, c}, empty);
    cell->add(value);
    m_rows.totals[r].add(value);
    m_columns.totals[c].add(value);
    m_total.add(value);
}

QString CrossTable::heading(const QVariant &key) const
{
    // A null key gets an empty heading.
    return key.isNull() ? QString() : DisplayFormat().format(key);
}

QList<CrossTable::Piece> CrossTable::pieces(double widthMm, double heightMm) const
{
    const double w = m_object->crossCellWidthMm;
    const double h = m_object->crossCellHeightMm;
    const DisplayFormat &format = m_object->displayFormat;
    const QList<int> rows = m_rows.sorted();
    QList<int> columns = m_columns.sorted();
    // -1 stands for the totals' column and row.
    columns.append(-1);
    QList<int> allRows = rows;
    allRows.append(-1);
    // Counts the value columns that fit in the width left after the row heading column, with at
    // least one. The small epsilon stops an exact fit from truncating one short. For example, 100
    // mm wide with 20 mm cells gives 4 value columns.
    const int columnsPerBlock = std::max(1, static_cast<int>((widthMm - w) / w + 1e-9));
    const int rowsPerPiece = std::max(1, static_cast<int>((heightMm - h) / h + 1e-9));
    const QString total = QObject::tr("Total");
    QList<Piece> result;
    // Blocks of columns run outside and slices of rows inside, so all row pieces of the first
    // columns come before the next columns. With 11 columns (totals included) and 4 per block, the
    // blocks hold 4, 4 and 3.
    for (qsizetype first = 0; first < columns.size(); first += columnsPerBlock) {
        const QList<int> block = columns.mid(first, columnsPerBlock);
        for (qsizetype top = 0; top < allRows.size(); top += rowsPerPiece) {
            const QList<int> part = allRows.mid(top, rowsPerPiece);
            Piece piece;
            // The height counts the heading row above the slice's rows.
            piece.heightMm = h * static_cast<double>(part.size() + 1);
            // The corner above the row headings stays empty.
            piece.cells.append({QRectF(0, 0, w, h), QString(), Role::RowHeading});
            for (int c = 0; c < block.size(); ++c) {
                const int column = block.at(c);
                piece.cells.append({QRectF(w * (c + 1), 0, w, h),
                                    column < 0 ? total : heading(m_columns.keys.at(column)), Role::ColumnHeading});
            }
            for (int r = 0; r < part.size(); ++r) {
                const int row = part.at(r);
                const double y = h * (r + 1);
                piece.cells.append(
                    {QRectF(0, y, w, h), row < 0 ? total : heading(m_rows.keys.at(row)), Role::RowHeading});
                for (int c = 0; c < block.size(); ++c) {
                    const int column = block.at(c);
                    QVariant value;
                    // A value of -1 in both stands for the grand total. A row and column that
                    // never met have no cell and show an empty text.
                    if (row < 0 && column < 0)
                        value = m_total.result();
                    else if (row < 0)
                        value = m_columns.totals.at(column).result();
                    else if (column < 0)
                        value = m_rows.totals.at(row).result();
                    else if (const auto cell = m_cells.constFind({row, column}); cell != m_cells.constEnd())
                        value = cell->result();
                    piece.cells.append({QRectF(w * (c + 1), y, w, h),
                                        value.isValid() ? format.format(value) : QString(),
                                        row < 0 || column < 0 ? Role::Total : Role::Value});
                }
            }
            result.append(piece);
        }
    }
    return result;
}

} // namespace report
