/*
 * Turns typed condition values into SQL literals. quoted doubles single quotes, and number reads a
 * decimal comma and falls back to 0. The list functions split on ";" and apply one of these to
 * each item. quotedItems reverses quoting: it parses a comma-separated list of quoted names and
 * gives none for anything else.
 */
#include "core/query/SqlLiteral.h"

#include <QRegularExpression>
#include <QStringList>

namespace core::query {

namespace {

const QString kListSeparator = QStringLiteral(";");

} // namespace

QString SqlLiteral::quoted(const QString &text)
{
    QString doubled = text;
    // For example, O'Brien becomes 'O''Brien'.
    doubled.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

bool SqlLiteral::isPlainNumber(const QString &text)
{
    // Accepts 12, -3.5 and +0.25. Rejects 1., .5, 1e3 and empty text.
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+(\\.[0-9]+)?$"));
    return number.match(text).hasMatch();
}

QString SqlLiteral::number(const QString &typed)
{
    QString text = typed.trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    // For example, " 3,5 " gives 3.5 and "abc" gives 0.
    return isPlainNumber(text) ? text : QStringLiteral("0");
}

QString SqlLiteral::textList(const QString &typed)
{
    QStringList items;
    // Items are not trimmed, so "a; b" keeps the blank before b, and an empty item becomes ''.
    for (const QString &item : typed.split(kListSeparator))
        items << quoted(item);
    return items.join(QLatin1Char(','));
}

QString SqlLiteral::numberList(const QString &typed)
{
    QStringList items;
    // number() trims each item, and an empty item becomes 0.
    for (const QString &item : typed.split(kListSeparator))
        items << number(item);
    return items.join(QLatin1Char(','));
}

std::optional<QStringList> SqlLiteral::quotedItems(const QString &text)
{
    QStringList items;
    const QString list = text.trimmed();
    qsizetype i = 0;
    // Empty or blank text gives an empty list, not none.
    while (i < list.size()) {
        if (list.at(i) != u'\'')
            return std::nullopt;
        QString item;
        for (++i;; ++i) {
            if (i >= list.size())
                return std::nullopt;
            if (list.at(i) == u'\'') {
                // A doubled quote inside an item stands for one quote, so 'B''s' gives B's.
                if (i + 1 < list.size() && list.at(i + 1) == u'\'') {
                    item += u'\'';
                    ++i;
                    continue;
                }
                ++i;
                break;
            }
            item += list.at(i);
        }
        items << item;
        while (i < list.size() && list.at(i).isSpace())
            ++i;
        // Only blanks and a single comma may separate two items.
        if (i < list.size()) {
            if (list.at(i) != u',')
                return std::nullopt;
            ++i;
            while (i < list.size() && list.at(i).isSpace())
                ++i;
            // A trailing comma with nothing after it makes the whole text invalid.
            if (i >= list.size())
                return std::nullopt;
        }
    }
    return items;
}

} // namespace core::query
