#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace core::query {

// How a report's result column finds its caption and its place: a column of a second
// reference to a table ends in 1 to 4 and takes the caption of the field without it.
class CaptionSearch
{
public:
    // The LIKE pattern for the dictionary's field names.
    static QString pattern(const QString &fieldName);
    // The column's place among the fields the condition used, when it is one of them.
    static std::optional<int> position(const QString &fieldName, const QStringList &selectedFieldNames);
};

} // namespace core::query
