#pragma once

#include "core/filter/FilterCriteria.h"

#include <QRegularExpression>
#include <QVariant>

#include <functional>
#include <vector>

namespace core::filter {

// A filter prepared for testing many rows: field names resolved to indexes once, operands
// converted once, LIKE patterns compiled. Text compares without case, as a grid's filter
// does; a null value satisfies only "is blank". Conditions on unknown fields are ignored.
class FilterMatcher
{
public:
    using FieldIndex = std::function<int(const QString &)>;

    FilterMatcher() = default;
    FilterMatcher(const FilterCriteria &criteria, const FieldIndex &fieldIndex,
                  const QDate &today = QDate::currentDate());

    bool isEmpty() const { return m_nodes.empty(); }
    // A date operand as the matcher reads it: a date, a time stamp's day, or text as
    // "MM.dd.yyyy", "yyyy-MM-dd" or "dd.MM.yyyy"; invalid otherwise.
    static QDate dateOf(const QVariant &value);

    // valueAt(field index) gives the row's value of that field.
    template<typename ValueAt>
    bool matches(const ValueAt &valueAt) const
    {
        return m_nodes.empty() || matchNode(0, [&valueAt](int field) { return valueAt(field); });
    }

private:
    struct Pattern
    {
        enum Kind { Exact, Prefix, Suffix, Infix, Regex } kind = Exact;
        QString text;
        QRegularExpression regex;
        bool matches(const QString &value) const;
    };
    struct Node
    {
        bool isGroup = false;
        FilterLink link = FilterLink::And;
        std::vector<int> children;
        int field = -1;
        FilterOperator op = FilterOperator::Equal;
        QVariantList operands;
        std::vector<Pattern> patterns;
        QDate from, to;
    };

    int compile(const FilterNode &node, const FieldIndex &fieldIndex, const QDate &today);
    bool matchNode(int index, const std::function<QVariant(int)> &valueAt) const;
    bool matchCondition(const Node &node, const QVariant &value) const;
    static Pattern likePattern(const QString &pattern);
    // <0, 0, >0; incomparable values count as different.
    static int compare(const QVariant &value, const QVariant &operand);

    std::vector<Node> m_nodes;
};

} // namespace core::filter
