/*
 * Builds filter nodes and answers emptiness and equality over the whole subtree. condition fills
 * only the leaf fields and group fills only the group fields, leaving the rest at their defaults.
 */
#include "core/filter/FilterNode.h"

namespace core::filter {

FilterNode FilterNode::condition(const QString &field, FilterOperator op, const QVariantList &values,
                                 const QString &label)
{
    FilterNode node;
    node.field = field;
    node.label = label;
    node.op = op;
    node.values = values;
    return node;
}

FilterNode FilterNode::group(FilterLink link, std::vector<FilterNode> children)
{
    FilterNode node;
    node.isGroup = true;
    node.link = link;
    node.children = std::move(children);
    return node;
}

// A leaf is never empty; a group is empty when every child is, so a group holding only empty
// groups is empty too.
bool FilterNode::isEmpty() const
{
    if (!isGroup)
        return false;
    for (const auto &child : children) {
        if (!child.isEmpty())
            return false;
    }
    return true;
}

bool FilterNode::operator==(const FilterNode &other) const
{
    return isGroup == other.isGroup && field == other.field && label == other.label && op == other.op &&
        values == other.values && link == other.link && children == other.children;
}

} // namespace core::filter
