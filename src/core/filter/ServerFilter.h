#pragma once

#include "core/filter/FilterCriteria.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace core::filter {

// A grid's filter and sort written for the server, so that a table too large to read whole
// is filtered and ordered where it lives. The condition selects exactly the rows the grid's
// own matcher keeps (text without case, a null value satisfying only "is blank", numbers
// and dates by value), its values bound as parameters. What the server cannot do the same
// way (a field it cannot reach, text patterns over numbers, dates written as text) makes
// build() return nothing, and the grid filters the rows itself.
class ServerFilter
{
public:
    struct Field
    {
        enum class Kind { Text, Number, Date };
        QString expression; // as written in the statement, "TABLE.COLUMN"
        Kind kind = Kind::Text;
        // CHAR: the grid sees the text without its trailing blanks, a LIKE on the server would not.
        bool padded = false;
    };
    // The server's field for a grid's field name; none when it has no plain column.
    using FieldOf = std::function<std::optional<Field>(const QString &name)>;
    using Parameters = QList<QPair<QString, QVariant>>;

    static constexpr const char *kParameterPrefix = "VELMOR_F";

    static std::optional<ServerFilter> build(const FilterCriteria &criteria, const FieldOf &fieldOf,
                                             const QDate &today = QDate::currentDate());
    // An ORDER BY list: nulls first going up, last going down, text without case.
    static QString orderBy(const QList<QPair<Field, Qt::SortOrder>> &keys);

    QString condition() const { return m_condition; }
    Parameters parameters() const { return m_parameters; }

private:
    std::optional<QString> node(const FilterNode &node, const FieldOf &fieldOf, const QDate &today);
    std::optional<QString> leaf(const FilterNode &node, const Field &field, const QDate &today);
    std::optional<QString> operand(const Field &field, const QVariant &value);
    QString bind(const QVariant &value);

    QString m_condition;
    Parameters m_parameters;
};

} // namespace core::filter
