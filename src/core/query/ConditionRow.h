#pragma once

#include <QString>

#include <optional>

namespace core::query {

// One row of a saved condition (SQL06_OLDHEADER_DETAILS): a condition is an optional
// connector row, a field row, an operator row and one value row, in this order, so a
// field's value row is always two rows after it.
struct ConditionRow
{
    static constexpr QChar kField = u'X';
    static constexpr QChar kOperator = u'O';
    static constexpr QChar kText = u'A';
    static constexpr QChar kNumber = u'N';
    static constexpr QChar kDate = u'D';
    static constexpr QChar kTime = u'T';
    static constexpr QChar kConnector = u'L';

    QString SQL06_DATA_TIPI;
    QString SQL06_DATA;
    QString SQL06_TRK_DATA;
    QString SQL06_GIRIS_TIPI;
    // The state of the field row's check box in the template form; none while no form
    // shows the row, which counts as ticked.
    std::optional<bool> ticked{};

    bool isKind(QChar kind) const { return SQL06_DATA_TIPI == QString(kind); }
    bool isValue() const { return isKind(kText) || isKind(kNumber) || isKind(kDate) || isKind(kTime); }
};

} // namespace core::query
