#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace core::query {

// How typed condition values enter SQL text: never as anything but a literal.
class SqlLiteral
{
public:
    // The text between single quotes, each inner quote doubled.
    static QString quoted(const QString &text);
    // An optional sign, digits and at most one "." followed by digits.
    static bool isPlainNumber(const QString &text);
    // The typed number with "," read as the decimal separator; "0" when it is no number.
    static QString number(const QString &typed);
    // The items of a ";"-separated list as the inside of an IN list: each text item
    // quoted, or each number item as number() gives it.
    static QString textList(const QString &typed);
    static QString numberList(const QString &typed);
    // The items of a list of quoted names joined by "," ('A','B''s'), unquoted; none when
    // the text is anything else.
    static std::optional<QStringList> quotedItems(const QString &text);
};

} // namespace core::query
