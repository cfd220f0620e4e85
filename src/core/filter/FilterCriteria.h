#pragma once

#include "core/filter/FilterNode.h"

#include <QByteArray>
#include <QDate>
#include <QPair>
#include <QString>

namespace core::filter {

// A grid's filter: one root group of conditions and groups. Renders itself as an SQL
// condition over field names (values as literals, quotes doubled, dates "yyyy-mm-dd",
// which the server cannot read with day and month swapped)
// and as a readable caption over the fields' labels; saves and loads itself as a stream.
class FilterCriteria
{
public:
    FilterCriteria() : m_root(FilterNode::group(FilterLink::And)) {}
    explicit FilterCriteria(FilterNode root) : m_root(std::move(root)) {}

    FilterNode &root() { return m_root; }
    const FilterNode &root() const { return m_root; }
    bool isEmpty() const { return m_root.isEmpty(); }
    void clear() { m_root = FilterNode::group(FilterLink::And); }

    QString toSql(const QDate &today = QDate::currentDate()) const;
    QString toCaption(const QDate &today = QDate::currentDate()) const;

    QByteArray save() const;
    // False (and the criteria unchanged) when the bytes are not a saved filter.
    bool load(const QByteArray &bytes);

    bool operator==(const FilterCriteria &other) const { return m_root == other.m_root; }

    // First day and the day after the last of a relative date operator.
    static QPair<QDate, QDate> dateRange(FilterOperator op, const QDate &today);
    static QString sqlLiteral(const QVariant &value);
    static QString sqlIdentifier(const QString &field);

private:
    FilterNode m_root;
};

} // namespace core::filter
