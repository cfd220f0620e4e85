/*
 * Turns prepared pages into rows of cell texts. Text, rich-text and check-box items are gathered
 * and sorted by top, then grouped into rows whose tops lie within kSameRowMm of the row's first
 * item. Each row is then sorted by left edge. The report overload appends the rows of every page
 * in page order.
 */
#include "report/ExportTable.h"

#include <QRegularExpression>

#include <algorithm>

namespace report {

namespace {

// Objects in one band line up exactly; a little slack absorbs designer rounding.
constexpr double kSameRowMm = 0.5;

bool carriesText(const PreparedItem &item)
{
    const ReportObject::Kind kind = item.source->kind;
    return kind == ReportObject::Kind::Text || kind == ReportObject::Kind::RichText ||
        kind == ReportObject::Kind::CheckBox;
}

QString cellText(const PreparedItem &item)
{
    // A ticked box becomes "X" and an unticked one an empty cell, so the box still takes its place
    // in the row.
    if (item.source->kind == ReportObject::Kind::CheckBox)
        return item.checked ? QStringLiteral("X") : QString();
    return item.text;
}

} // namespace

QList<QStringList> ExportTable::rows(const PreparedPage &page)
{
    QList<const PreparedItem *> items;
    for (const PreparedItem &item : page.items) {
        if (carriesText(item))
            items.append(&item);
    }
    // stable_sort keeps page order among items with equal tops or equal lefts.
    std::stable_sort(items.begin(), items.end(),
                     [](const PreparedItem *a, const PreparedItem *b) { return a->rectMm.top() < b->rectMm.top(); });
    QList<QStringList> rows;
    for (qsizetype i = 0; i < items.size();) {
        qsizetype end = i + 1;
        // Distance is measured from the row's first item, not chained: tops of 10.0, 10.3 and 10.6
        // mm give the rows {10.0, 10.3} and {10.6}.
        while (end < items.size() && items.at(end)->rectMm.top() - items.at(i)->rectMm.top() <= kSameRowMm)
            ++end;
        QList<const PreparedItem *> row = items.mid(i, end - i);
        std::stable_sort(row.begin(), row.end(), [](const PreparedItem *a, const PreparedItem *b) {
            return a->rectMm.left() < b->rectMm.left();
        });
        QStringList cells;
        for (const PreparedItem *item : row)
            cells.append(cellText(*item));
        rows.append(cells);
        i = end;
    }
    return rows;
}

bool ExportTable::plainNumber(const QString &text, double *value)
{
    // At most 15 integer digits, which a double holds exactly; "007", "1e5", "+5" and ".5" are
    // refused, while "0.5" and "-12.75" are accepted.
    static const QRegularExpression kNumber(QStringLiteral(R"(^-?(0|[1-9][0-9]{0,14})(\.[0-9]+)?$)"));
    if (!kNumber.match(text).hasMatch())
        return false;
    bool ok = false;
    *value = text.toDouble(&ok);
    return ok;
}

QList<QStringList> ExportTable::rows(const PreparedReport &report)
{
    QList<QStringList> all;
    for (const PreparedPage &page : report.pages)
        all.append(rows(page));
    return all;
}

} // namespace report
