/*
 * Matches a result column to its dictionary caption and its place among the selected fields. Both
 * strip the trailing reference digit: pattern turns it into a LIKE wildcard, and position searches
 * without it.
 */
#include "core/query/CaptionSearch.h"

namespace core::query {

namespace {

bool isReferenceDigit(QChar c)
{
    return c >= u'1' && c <= u'4';
}

} // namespace

QString CaptionSearch::pattern(const QString &fieldName)
{
    const qsizetype n = fieldName.size();
    // For example, CUSTNAME2 gives CUSTNAME%, but NAME12 ends in two digits and is returned
    // unchanged.
    if (n >= 2 && isReferenceDigit(fieldName.at(n - 1)) && !isReferenceDigit(fieldName.at(n - 2)))
        return fieldName.left(n - 1) + QLatin1Char('%');
    return fieldName;
}

std::optional<int> CaptionSearch::position(const QString &fieldName, const QStringList &selectedFieldNames)
{
    // The last character is dropped whether or not it is a digit. Later matches overwrite found,
    // so the last matching index is returned.
    const QString wanted = QLatin1Char('.') + fieldName.left(fieldName.size() - 1);
    std::optional<int> found;
    for (qsizetype i = 0; i < selectedFieldNames.size(); ++i)
        if (selectedFieldNames.at(i).contains(wanted))
            found = int(i);
    return found;
}

} // namespace core::query
