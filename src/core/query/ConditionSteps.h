#pragma once

#include "core/query/ConditionRow.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace core::query {

// The rows that the query window's builders add to a template.
class ConditionSteps
{
public:
    // TABLE.FIELD, or the field alone when the dictionary row names no table.
    static QString fieldExpression(const QString &table, const QString &field);
    // What the value box offers after the operator: "%" for text, "0" for a number, now
    // for a date or a time.
    static QString presetValue(const QString &fieldType, const QDateTime &now);
    // The kind of the value row for a field of this type: its own for text, number, date
    // and time; text for any other, so that a typed value is always a literal.
    static QString valueKind(const QString &fieldType);
    // A new condition on a chosen field: "field = %", joined with AND to what the template
    // already holds.
    static QList<ConditionRow> newCondition(bool templateHasRows, const QString &table, const QString &field);
};

} // namespace core::query
