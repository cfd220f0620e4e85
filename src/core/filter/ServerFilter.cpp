/*
 * Turns a filter criteria tree into an SQL condition with named parameters, and sort keys into an
 * ORDER BY list. build() walks the tree through node(), which joins groups and hands each
 * condition to leaf(). leaf() writes the test and calls operand(), which checks and casts a value
 * and calls bind() to append it to m_parameters. Parameters are numbered from 1 in the order the
 * text names them. A nullopt at any step abandons the whole build.
 */
#include "core/filter/ServerFilter.h"

#include "core/filter/FilterMatcher.h"

#include <QStringList>

namespace core::filter {

namespace {

// Characters of UNICODE_FSS take up to three bytes; a parameter stays under the server's limit.
constexpr int kTextLength = 8191;

// Gives the SQL comparison, with its spaces, for the six plain comparisons and an empty string for
// any other operator; leaf() passes only those six.
QString comparison(FilterOperator op)
{
    switch (op) {
    case FilterOperator::Equal: return QStringLiteral(" = ");
    case FilterOperator::NotEqual: return QStringLiteral(" <> ");
    case FilterOperator::Less: return QStringLiteral(" < ");
    case FilterOperator::LessEqual: return QStringLiteral(" <= ");
    case FilterOperator::Greater: return QStringLiteral(" > ");
    case FilterOperator::GreaterEqual: return QStringLiteral(" >= ");
    default: return {};
    }
}

// Lower case, as the grid folds text to compare it: "_" then sorts before letters on both sides.
QString caseless(const ServerFilter::Field &field)
{
    // Non-text fields keep their expression unchanged, so numbers and dates compare by value.
    return field.kind == ServerFilter::Field::Kind::Text ? QStringLiteral("LOWER(%1)").arg(field.expression)
                                                         : field.expression;
}

} // namespace

std::optional<ServerFilter> ServerFilter::build(const FilterCriteria &criteria, const FieldOf &fieldOf,
                                                const QDate &today)
{
    ServerFilter filter;
    // Empty criteria give a filter with an empty condition and no parameters, not nullopt.
    if (criteria.isEmpty())
        return filter;
    // node() is a member because bind() fills this filter's parameter list as the text is written.
    const std::optional<QString> condition = filter.node(criteria.root(), fieldOf, today);
    if (!condition)
        return std::nullopt;
    filter.m_condition = *condition;
    return filter;
}

QString ServerFilter::orderBy(const QList<QPair<Field, Qt::SortOrder>> &keys)
{
    QStringList items;
    // For example, a Text field "T.NAME" sorted descending gives "LOWER(T.NAME) DESC NULLS LAST".
    for (const auto &[field, order] : keys)
        items << caseless(field) +
                (order == Qt::DescendingOrder ? QStringLiteral(" DESC NULLS LAST")
                                              : QStringLiteral(" ASC NULLS FIRST"));
    return items.join(QStringLiteral(", "));
}

std::optional<QString> ServerFilter::node(const FilterNode &source, const FieldOf &fieldOf, const QDate &today)
{
    if (!source.isGroup) {
        const std::optional<Field> field = fieldOf(source.field);
        // A field the server cannot reach makes the whole tree fail, not only this condition.
        if (!field)
            return std::nullopt;
        return leaf(source, *field, today);
    }
    QStringList parts;
    for (const FilterNode &child : source.children) {
        // Empty children are skipped, so they add neither text nor parameters.
        if (child.isEmpty())
            continue;
        const std::optional<QString> part = node(child, fieldOf, today);
        if (!part)
            return std::nullopt;
        parts << *part;
    }
    const bool orJoin = source.link == FilterLink::Or || source.link == FilterLink::NotOr;
    const bool negated = source.link == FilterLink::NotAnd || source.link == FilterLink::NotOr;
    // For example, an Or group of conditions A and B gives "(A OR B)", and a NotAnd group gives
    // "NOT (A AND B)".
    const QString joined = u'(' + parts.join(orJoin ? QStringLiteral(" OR ") : QStringLiteral(" AND ")) + u')';
    return negated ? QStringLiteral("NOT ") + joined : joined;
}

std::optional<QString> ServerFilter::leaf(const FilterNode &source, const Field &field, const QDate &today)
{
    // e, the raw expression, is used for null tests and date ranges; c, the case-folded form, is
    // used for value comparisons.
    const QString &e = field.expression;
    const QString c = caseless(field);
    const QVariantList &values = source.values;
    QString condition;
    switch (source.op) {
    // The blank tests return directly and are not wrapped in the null guard at the end.
    case FilterOperator::Blank: return e + QStringLiteral(" IS NULL");
    case FilterOperator::NotBlank: return e + QStringLiteral(" IS NOT NULL");
    case FilterOperator::Equal:
    case FilterOperator::NotEqual:
    case FilterOperator::Less:
    case FilterOperator::LessEqual:
    case FilterOperator::Greater:
    case FilterOperator::GreaterEqual: {
        // values.value(0) gives an invalid QVariant when the list is empty, and operand() refuses
        // it.
        const std::optional<QString> value = operand(field, values.value(0));
        if (!value)
            return std::nullopt;
        condition = c + comparison(source.op) + *value;
        break;
    }
    case FilterOperator::Between:
    case FilterOperator::NotBetween: {
        const std::optional<QString> low = operand(field, values.value(0));
        // Low is bound before high, so the parameter numbers follow their order in the text.
        const std::optional<QString> high = operand(field, values.value(1));
        if (!low || !high)
            return std::nullopt;
        condition = c +
            (source.op == FilterOperator::Between ? QStringLiteral(" BETWEEN ") : QStringLiteral(" NOT BETWEEN ")) +
            *low + QStringLiteral(" AND ") + *high;
        break;
    }
    case FilterOperator::In:
    case FilterOperator::NotIn: {
        QStringList items;
        for (const QVariant &item : values) {
            const std::optional<QString> value = operand(field, item);
            if (!value)
                return std::nullopt;
            items << *value;
        }
        // An empty list fails the build rather than writing "IN ()".
        if (items.isEmpty())
            return std::nullopt;
        condition = c + (source.op == FilterOperator::In ? QStringLiteral(" IN (") : QStringLiteral(" NOT IN (")) +
            items.join(QStringLiteral(", ")) + u')';
        break;
    }
    case FilterOperator::Like:
    case FilterOperator::NotLike:
    case FilterOperator::BeginsWith:
    case FilterOperator::NotBeginsWith:
    case FilterOperator::EndsWith:
    case FilterOperator::NotEndsWith:
    case FilterOperator::Contains:
    case FilterOperator::NotContains: {
        // Patterns need a text field; padded CHAR fields are refused too.
        if (field.kind != Field::Kind::Text || field.padded)
            return std::nullopt;
        const bool lead = source.op == FilterOperator::EndsWith || source.op == FilterOperator::NotEndsWith ||
            source.op == FilterOperator::Contains || source.op == FilterOperator::NotContains;
        const bool trail = source.op == FilterOperator::BeginsWith || source.op == FilterOperator::NotBeginsWith ||
            source.op == FilterOperator::Contains || source.op == FilterOperator::NotContains;
        // For example, Contains "ab" gives "%ab%", BeginsWith gives "ab%" and EndsWith gives
        // "%ab"; Like and NotLike use the typed text as it stands, with its own wildcards.
        const QString pattern = (lead ? QStringLiteral("%") : QString()) + values.value(0).toString() +
            (trail ? QStringLiteral("%") : QString());
        // The pattern is bound as text, so operand() lowers it to match c.
        const std::optional<QString> value = operand(field, pattern);
        if (!value)
            return std::nullopt;
        const bool negated = source.op == FilterOperator::NotLike || source.op == FilterOperator::NotBeginsWith ||
            source.op == FilterOperator::NotEndsWith || source.op == FilterOperator::NotContains;
        condition = c + (negated ? QStringLiteral(" NOT LIKE ") : QStringLiteral(" LIKE ")) + *value;
        break;
    }
    default: {
        if (field.kind != Field::Kind::Date)
            return std::nullopt;
        // The condition treats range.first as the inclusive start and range.second as the
        // exclusive end.
        const auto range = FilterCriteria::dateRange(source.op, today);
        // Bound one after the other, so that the names follow the text.
        const QString from = *operand(field, range.first);
        const QString to = *operand(field, range.second);
        condition = e + QStringLiteral(" >= ") + from + QStringLiteral(" AND ") + e + QStringLiteral(" < ") + to;
        break;
    }
    }
    // A null value fails every test but "is blank", under a NOT as well.
    return u'(' + e + QStringLiteral(" IS NOT NULL AND ") + condition + u')';
}

std::optional<QString> ServerFilter::operand(const Field &field, const QVariant &value)
{
    // A missing or null value can't be compared on the server, so the build fails.
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    switch (field.kind) {
    case Field::Kind::Number: {
        bool ok = false;
        // For example, "12.5" converts, while "abc" fails and abandons the build.
        const double number = value.toDouble(&ok);
        if (!ok)
            return std::nullopt;
        return QStringLiteral("CAST(%1 AS DOUBLE PRECISION)").arg(bind(number));
    }
    case Field::Kind::Date: {
        // An invalid date from FilterMatcher::dateOf refuses the value.
        const QDate date = FilterMatcher::dateOf(value);
        if (!date.isValid())
            return std::nullopt;
        return QStringLiteral("CAST(%1 AS DATE)").arg(bind(date));
    }
    case Field::Kind::Text: {
        const QString text = value.toString();
        // The length is counted in QString units against kTextLength.
        if (text.size() > kTextLength)
            return std::nullopt;
        // Lowered so that it compares like the caseless field on the other side.
        return QStringLiteral("LOWER(CAST(%1 AS VARCHAR(%2)))").arg(bind(text)).arg(kTextLength);
    }
    }
    // Reached only for a kind outside the three enumerators.
    return std::nullopt;
}

QString ServerFilter::bind(const QVariant &value)
{
    // Names are numbered from the count of parameters bound so far: the first is VELMOR_F1,
    // referred to in the text as ":VELMOR_F1".
    const QString name = QLatin1String(kParameterPrefix) + QString::number(m_parameters.size() + 1);
    m_parameters.append({name, value});
    return u':' + name;
}

} // namespace core::filter
