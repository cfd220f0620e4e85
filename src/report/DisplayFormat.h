#pragma once

#include <QString>
#include <QVariant>

namespace report {

// How a text object shows a single value: as it comes, as a number with fixed decimals,
// or as a date/time with a Qt pattern ("dd.MM.yyyy HH:mm").
struct DisplayFormat
{
    enum class Kind { None, Number, DateTime };

    Kind kind = Kind::None;
    int decimals = 2;
    QString decimalSeparator = QStringLiteral(",");
    QString thousandSeparator = QStringLiteral(".");
    QString pattern = QStringLiteral("dd.MM.yyyy");

    QString format(const QVariant &value) const;

    bool operator==(const DisplayFormat &) const = default;
};

} // namespace report
