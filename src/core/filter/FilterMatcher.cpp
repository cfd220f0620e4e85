/*
 * Flattens a filter tree into a vector of nodes that refer to their children by index, then tests
 * rows against it. compile resolves each leaf's field once through the FieldIndex callback and
 * copies the operands. It also turns LIKE-style operators into a Pattern and relative date
 * operators into a from/to range fixed for the given day. matches starts at node 0, the root, and
 * matchNode short-circuits AND and OR groups. For each leaf, matchCondition compares the row value
 * using compare, which picks a numeric, date, time or case-insensitive text comparison from the
 * value's type.
 */
#include "core/filter/FilterMatcher.h"

#include <QDateTime>

namespace core::filter {

namespace {

bool isNumber(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float: return true;
    default: return false;
    }
}

// Dates and time stamps convert directly; text is tried in the listed formats in order, so text
// that fits both dotted formats is read month first.
QDate toDate(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDate: return value.toDate();
    case QMetaType::QDateTime: return value.toDateTime().date();
    default: break;
    }
    const QString text = value.toString().trimmed();
    for (const char *format : {"MM.dd.yyyy", "yyyy-MM-dd", "dd.MM.yyyy"}) {
        const QDate date = QDate::fromString(text, QString::fromLatin1(format));
        if (date.isValid())
            return date;
    }
    return {};
}

} // namespace

QDate FilterMatcher::dateOf(const QVariant &value)
{
    return toDate(value);
}

// An empty criteria compiles to no nodes, which matches every row.
FilterMatcher::FilterMatcher(const FilterCriteria &criteria, const FieldIndex &fieldIndex, const QDate &today)
{
    if (!criteria.isEmpty())
        compile(criteria.root(), fieldIndex, today);
}

int FilterMatcher::compile(const FilterNode &source, const FieldIndex &fieldIndex, const QDate &today)
{
    // The slot is taken before the children compile, so a parent's index comes before its
    // children's and the root is 0. The node is built locally and stored at the end because
    // compiling children grows m_nodes, which would invalidate a reference into it.
    const int index = int(m_nodes.size());
    m_nodes.emplace_back();
    Node node;
    node.isGroup = source.isGroup;
    node.link = source.link;
    if (source.isGroup) {
        for (const auto &child : source.children) {
            if (!child.isEmpty())
                node.children.push_back(compile(child, fieldIndex, today));
        }
    } else {
        // A negative index from fieldIndex makes matchNode count this condition as met.
        node.field = fieldIndex(source.field);
        node.op = source.op;
        node.operands = source.values;
        auto addPattern = [&node](const QString &prefix, const QVariant &value, const QString &suffix) {
            node.patterns.push_back(likePattern(prefix + value.toString() + suffix));
        };
        const QVariant first = source.values.value(0);
        switch (source.op) {
        case FilterOperator::Like:
        case FilterOperator::NotLike: addPattern({}, first, {}); break;
        case FilterOperator::BeginsWith:
        case FilterOperator::NotBeginsWith: addPattern({}, first, "%"); break;
        case FilterOperator::EndsWith:
        case FilterOperator::NotEndsWith: addPattern("%", first, {}); break;
        case FilterOperator::Contains:
        case FilterOperator::NotContains: addPattern("%", first, "%"); break;
        default:
            // Date ranges are fixed to the day given at construction, not to the day of matching.
            if (isDateOperator(source.op)) {
                const auto range = FilterCriteria::dateRange(source.op, today);
                node.from = range.first;
                node.to = range.second;
            }
        }
    }
    m_nodes[size_t(index)] = std::move(node);
    return index;
}

bool FilterMatcher::matchNode(int index, const std::function<QVariant(int)> &valueAt) const
{
    const Node &node = m_nodes[size_t(index)];
    if (!node.isGroup)
        return node.field < 0 || matchCondition(node, valueAt(node.field));
    const bool orJoin = node.link == FilterLink::Or || node.link == FilterLink::NotOr;
    // AND starts true and stops at the first miss; OR starts false and stops at the first hit.
    bool result = !orJoin;
    for (int child : node.children) {
        const bool hit = matchNode(child, valueAt);
        if (orJoin && hit) {
            result = true;
            break;
        }
        if (!orJoin && !hit) {
            result = false;
            break;
        }
    }
    // A group with no children holds, and its NOT link is then not applied either.
    if (node.children.empty())
        result = true;
    const bool negated = node.link == FilterLink::NotAnd || node.link == FilterLink::NotOr;
    return negated && !node.children.empty() ? !result : result;
}

bool FilterMatcher::matchCondition(const Node &node, const QVariant &value) const
{
    const bool null = !value.isValid() || value.isNull();
    // Blank and NotBlank test for null; every other operator fails on a null value, so NotEqual 5
    // does not match a null.
    if (node.op == FilterOperator::Blank)
        return null;
    if (node.op == FilterOperator::NotBlank)
        return !null;
    if (null)
        return false;
    // Without operands a value is compared with itself, so Equal with no value holds for any
    // non-null value.
    const QVariant &first = node.operands.isEmpty() ? value : node.operands.first();
    switch (node.op) {
    case FilterOperator::Equal: return compare(value, first) == 0;
    case FilterOperator::NotEqual: return compare(value, first) != 0;
    case FilterOperator::Less: return compare(value, first) < 0;
    case FilterOperator::LessEqual: return compare(value, first) <= 0;
    case FilterOperator::Greater: return compare(value, first) > 0;
    case FilterOperator::GreaterEqual: return compare(value, first) >= 0;
    case FilterOperator::Between:
    case FilterOperator::NotBetween: {
        const bool inside =
            node.operands.size() >= 2 && compare(value, node.operands[0]) >= 0 && compare(value, node.operands[1]) <= 0;
        return (node.op == FilterOperator::Between) == inside;
    }
    case FilterOperator::In:
    case FilterOperator::NotIn: {
        bool found = false;
        for (const QVariant &operand : node.operands) {
            if (compare(value, operand) == 0) {
                found = true;
                break;
            }
        }
        return (node.op == FilterOperator::In) == found;
    }
    case FilterOperator::Like:
    case FilterOperator::BeginsWith:
    case FilterOperator::EndsWith:
    case FilterOperator::Contains: return node.patterns.front().matches(value.toString());
    case FilterOperator::NotLike:
    case FilterOperator::NotBeginsWith:
    case FilterOperator::NotEndsWith:
    case FilterOperator::NotContains: return !node.patterns.front().matches(value.toString());
    default: {
        const QDate date = toDate(value);
        return date.isValid() && date >= node.from && date < node.to;
    }
    }
}

bool FilterMatcher::Pattern::matches(const QString &value) const
{
    switch (kind) {
    case Exact: return value.compare(text, Qt::CaseInsensitive) == 0;
    case Prefix: return value.startsWith(text, Qt::CaseInsensitive);
    case Suffix: return value.endsWith(text, Qt::CaseInsensitive);
    case Infix: return value.contains(text, Qt::CaseInsensitive);
    case Regex: return regex.match(value).hasMatch();
    }
    return false;
}

FilterMatcher::Pattern FilterMatcher::likePattern(const QString &pattern)
{
    Pattern result;
    const bool lead = pattern.startsWith('%');
    // A lone "%" counts as leading only, leaving an empty suffix that every string ends with.
    const bool trail = pattern.endsWith('%') && pattern.size() > (lead ? 1 : 0);
    QString inner = pattern.mid(lead ? 1 : 0);
    if (trail)
        inner.chop(1);
    // Without inner wildcards a plain string test is enough: "%abc%" becomes Infix abc and "abc%"
    // becomes Prefix abc.
    if (!inner.contains('%') && !inner.contains('_')) {
        result.text = inner;
        result.kind = lead && trail ? Pattern::Infix
            : lead                  ? Pattern::Suffix
            : trail                 ? Pattern::Prefix
                                    : Pattern::Exact;
        return result;
    }
    // Otherwise the whole pattern becomes an anchored regex, with % as .*, _ as one character and
    // the rest escaped: "a_c%" becomes ^a.c.*$.
    QString regex = QStringLiteral("^");
    for (const QChar c : pattern) {
        if (c == '%')
            regex += ".*";
        else if (c == '_')
            regex += '.';
        else
            regex += QRegularExpression::escape(QString(c));
    }
    regex += '$';
    result.kind = Pattern::Regex;
    result.regex = QRegularExpression(
        regex, QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return result;
}

int FilterMatcher::compare(const QVariant &value, const QVariant &operand)
{
    // The value's type decides the comparison. A number compares numerically when the operand
    // converts to double, so 10 against "9" gives 1 where text would give -1; a failed conversion
    // falls through to text.
    const int type = value.typeId();
    if (isNumber(type)) {
        bool ok = false;
        const double right = operand.toDouble(&ok);
        if (ok) {
            const double left = value.toDouble();
            return left < right ? -1 : left > right ? 1 : 0;
        }
    } else if (type == QMetaType::QDate || type == QMetaType::QDateTime) {
        const QDate right = toDate(operand);
        if (right.isValid()) {
            // Two time stamps compare in full; otherwise only their days are compared.
            if (type == QMetaType::QDateTime && operand.typeId() == QMetaType::QDateTime) {
                const QDateTime l = value.toDateTime(), r = operand.toDateTime();
                return l < r ? -1 : l > r ? 1 : 0;
            }
            const QDate left = toDate(value);
            return left < right ? -1 : left > right ? 1 : 0;
        }
    } else if (type == QMetaType::QTime) {
        const QTime right =
            operand.typeId() == QMetaType::QTime ? operand.toTime() : QTime::fromString(operand.toString());
        if (right.isValid()) {
            const QTime left = value.toTime();
            return left < right ? -1 : left > right ? 1 : 0;
        }
    }
    // Case-insensitive text comparison covers all other types and every failed conversion.
    return value.toString().compare(operand.toString(), Qt::CaseInsensitive);
}

} // namespace core::filter
