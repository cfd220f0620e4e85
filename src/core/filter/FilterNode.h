#pragma once

#include "core/filter/FilterOperator.h"

#include <QString>
#include <QVariantList>

#include <vector>

namespace core::filter {

// A condition on one field, or a group of nodes joined by one link.
struct FilterNode
{
    bool isGroup = false;

    QString field; // the field name, as written into SQL
    QString label; // the shown caption of the field, for the readable form
    FilterOperator op = FilterOperator::Equal;
    QVariantList values;

    FilterLink link = FilterLink::And;
    std::vector<FilterNode> children;

    static FilterNode condition(const QString &field, FilterOperator op, const QVariantList &values = {},
                                const QString &label = {});
    static FilterNode group(FilterLink link, std::vector<FilterNode> children = {});

    // A group without any condition below it filters nothing.
    bool isEmpty() const;
    bool operator==(const FilterNode &other) const;
};

} // namespace core::filter
