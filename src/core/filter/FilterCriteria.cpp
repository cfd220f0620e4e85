/*
 * Turns a tree of filter nodes into an SQL condition or a readable caption, and into a versioned
 * byte stream and back. render walks groups recursively, skips empty children and hands each leaf
 * to conditionText. conditionText maps the leaf's operator to SQL text, with values made into
 * literals by sqlLiteral, and turns relative date operators into a half-open range from dateRange.
 * save writes a magic number and version before the depth-first node records, and load checks both
 * before reading the records back in.
 */
#include "core/filter/FilterCriteria.h"

#include <QDataStream>
#include <QDateTime>
#include <QIODevice>
#include <QRegularExpression>
#include <QStringList>

namespace core::filter {

namespace {

constexpr quint32 kMagic = 0x56464c54; // "VFLT"
constexpr quint16 kVersion = 1;
// The deepest nesting read accepts; a stream nested deeper is refused rather than recursed into.
constexpr int kMaxDepth = 64;

// The wildcards join the value before quoting, so quotes inside the value are doubled while % and
// _ in it pass through as written.
QString likeLiteral(const QString &prefix, const QVariant &value, const QString &suffix)
{
    return FilterCriteria::sqlLiteral(prefix + value.toString() + suffix);
}

QString conditionText(const FilterNode &node, const QString &name, const QDate &today)
{
    const QVariantList &v = node.values;
    // A missing operand reads as a null QVariant, which sqlLiteral writes as NULL; In and NotIn
    // use every value instead.
    auto at = [&v](int i) { return i < v.size() ? v.at(i) : QVariant(); };
    auto lit = [&at](int i) { return FilterCriteria::sqlLiteral(at(i)); };
    switch (node.op) {
    case FilterOperator::Equal: return name + " = " + lit(0);
    case FilterOperator::NotEqual: return name + " <> " + lit(0);
    case FilterOperator::Less: return name + " < " + lit(0);
    case FilterOperator::LessEqual: return name + " <= " + lit(0);
    case FilterOperator::Greater: return name + " > " + lit(0);
    case FilterOperator::GreaterEqual: return name + " >= " + lit(0);
    case FilterOperator::Like: return name + " LIKE " + lit(0);
    case FilterOperator::NotLike: return name + " NOT LIKE " + lit(0);
    case FilterOperator::Between: return name + " BETWEEN " + lit(0) + " AND " + lit(1);
    case FilterOperator::NotBetween: return name + " NOT BETWEEN " + lit(0) + " AND " + lit(1);
    case FilterOperator::In:
    case FilterOperator::NotIn: {
        QStringList items;
        for (const QVariant &item : v)
            items << FilterCriteria::sqlLiteral(item);
        return name + (node.op == FilterOperator::In ? " IN (" : " NOT IN (") + items.join(", ") + ")";
    }
    case FilterOperator::Blank: return name + " IS NULL";
    case FilterOperator::NotBlank: return name + " IS NOT NULL";
    case FilterOperator::BeginsWith: return name + " LIKE " + likeLiteral({}, at(0), "%");
    case FilterOperator::NotBeginsWith: return name + " NOT LIKE " + likeLiteral({}, at(0), "%");
    case FilterOperator::EndsWith: return name + " LIKE " + likeLiteral("%", at(0), {});
    case FilterOperator::NotEndsWith: return name + " NOT LIKE " + likeLiteral("%", at(0), {});
    case FilterOperator::Contains: return name + " LIKE " + likeLiteral("%", at(0), "%");
    case FilterOperator::NotContains: return name + " NOT LIKE " + likeLiteral("%", at(0), "%");
    // The relative date operators land here, and each becomes a half-open range: Today gives name
    // >= today AND name < tomorrow.
    default: {
        const auto range = FilterCriteria::dateRange(node.op, today);
        return name + " >= " + FilterCriteria::sqlLiteral(range.first) + " AND " + name + " < " +
            FilterCriteria::sqlLiteral(range.second);
    }
    }
}

QString render(const FilterNode &node, bool labels, const QDate &today, bool top)
{
    // In the caption a leaf uses its label, or the field name when the label is empty; in SQL it
    // uses the field as an identifier, quoted as needed.
    if (!node.isGroup) {
        const QString name =
            labels ? (node.label.isEmpty() ? node.field : node.label) : FilterCriteria::sqlIdentifier(node.field);
        QString text = conditionText(node, name, today);
        // A date condition expands to two comparisons joined by AND, so it is bracketed to stay
        // whole inside an OR.
        return isDateOperator(node.op) ? "(" + text + ")" : text;
    }
    QStringList parts;
    for (const auto &child : node.children) {
        if (child.isEmpty())
            continue;
        parts << render(child, labels, today, false);
    }
    // A group whose children are all empty renders as empty text.
    if (parts.isEmpty())
        return {};
    const bool orJoin = node.link == FilterLink::Or || node.link == FilterLink::NotOr;
    const bool negated = node.link == FilterLink::NotAnd || node.link == FilterLink::NotOr;
    QString text = parts.join(orJoin ? " OR " : " AND ");
    if (negated)
        return "NOT (" + text + ")";
    // Nested groups of more than one part are bracketed while the top level is not: And(a = 1,
    // Or(b = 2, c = 3)) renders as a = 1 AND (b = 2 OR c = 3).
    if (!top && parts.size() > 1)
        return "(" + text + ")";
    return text;
}

// The record layout, which read mirrors field by field: isGroup, field, label, op, values, link,
// child count, then each child depth-first.
void write(QDataStream &out, const FilterNode &node)
{
    out << node.isGroup << node.field << node.label << qint32(node.op) << node.values << qint32(node.link)
        << quint32(node.children.size());
    for (const auto &child : node.children)
        write(out, child);
}

bool read(QDataStream &in, FilterNode &node, int depth)
{
    qint32 op = 0;
    qint32 link = 0;
    quint32 count = 0;
    in >> node.isGroup >> node.field >> node.label >> op >> node.values >> link >> count;
    // Rejects a failed stream, an operator or link outside its enum, nesting beyond kMaxDepth and
    // a leaf that claims children, before any number is cast to an enum.
    if (in.status() != QDataStream::Ok || op < 0 || op >= kFilterOperatorCount || link < 0 ||
        link > int(FilterLink::NotOr) || depth > kMaxDepth || (!node.isGroup && count > 0))
        return false;
    node.op = FilterOperator(op);
    node.link = FilterLink(link);
    node.children.clear();
    for (quint32 i = 0; i < count; ++i) {
        FilterNode child;
        if (!read(in, child, depth + 1))
            return false;
        node.children.push_back(std::move(child));
    }
    return true;
}

} // namespace

QString FilterCriteria::toSql(const QDate &today) const
{
    return render(m_root, false, today, true);
}

QString FilterCriteria::toCaption(const QDate &today) const
{
    return render(m_root, true, today, true);
}

QByteArray FilterCriteria::save() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The stream version is set the same way in load, so both sides use one encoding.
    out.setVersion(QDataStream::Qt_6_0);
    out << kMagic << kVersion;
    write(out, m_root);
    return bytes;
}

bool FilterCriteria::load(const QByteArray &bytes)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    quint16 version = 0;
    in >> magic >> version;
    if (magic != kMagic || version != kVersion)
        return false;
    // Reading into a local root leaves m_root untouched on any failure; the root must also be a
    // group.
    FilterNode root;
    if (!read(in, root, 0) || !root.isGroup)
        return false;
    m_root = std::move(root);
    return true;
}

QPair<QDate, QDate> FilterCriteria::dateRange(FilterOperator op, const QDate &today)
{
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so on a Wednesday (3) this steps back two
    // days; weeks start on Monday.
    const QDate weekStart = today.addDays(1 - today.dayOfWeek());
    const QDate monthStart(today.year(), today.month(), 1);
    const QDate yearStart(today.year(), 1, 1);
    switch (op) {
    case FilterOperator::Yesterday: return {today.addDays(-1), today};
    case FilterOperator::Today: return {today, today.addDays(1)};
    case FilterOperator::Tomorrow: return {today.addDays(1), today.addDays(2)};
    case FilterOperator::LastWeek: return {weekStart.addDays(-7), weekStart};
    case FilterOperator::ThisWeek: return {weekStart, weekStart.addDays(7)};
    case FilterOperator::NextWeek: return {weekStart.addDays(7), weekStart.addDays(14)};
    case FilterOperator::LastMonth: return {monthStart.addMonths(-1), monthStart};
    case FilterOperator::ThisMonth: return {monthStart, monthStart.addMonths(1)};
    case FilterOperator::NextMonth: return {monthStart.addMonths(1), monthStart.addMonths(2)};
    case FilterOperator::LastYear: return {yearStart.addYears(-1), yearStart};
    case FilterOperator::ThisYear: return {yearStart, yearStart.addYears(1)};
    case FilterOperator::NextYear: return {yearStart.addYears(1), yearStart.addYears(2)};
    default: return {};
    }
}

QString FilterCriteria::sqlLiteral(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("NULL");
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return value.toString();
    case QMetaType::Double:
    // Fifteen significant digits keep 0.1 as "0.1" rather than a long binary expansion.
    case QMetaType::Float: return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDate: return "'" + value.toDate().toString(QStringLiteral("yyyy-MM-dd")) + "'";
    case QMetaType::QDateTime: return "'" + value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + "'";
    case QMetaType::QTime: return "'" + value.toTime().toString(QStringLiteral("hh:mm:ss")) + "'";
    // Everything else is quoted as text with inner single quotes doubled: it's becomes 'it''s'.
    default: {
        QString text = value.toString();
        text.replace(QLatin1Char('\''), QStringLiteral("''"));
        return "'" + text + "'";
    }
    }
}

QString FilterCriteria::sqlIdentifier(const QString &field)
{
    // A bare or one-dot qualified name such as T.NAME passes unchanged; anything else, such as a
    // name with a space, is double-quoted with inner double quotes doubled.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*(\\.[A-Za-z_][A-Za-z0-9_$]*)?$"));
    if (plain.match(field).hasMatch())
        return field;
    QString quoted = field;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return "\"" + quoted + "\"";
}

} // namespace core::filter
