/*
 * Looks a key up in one process-wide replacement table and, when no replacement was set, shows the
 * key itself with any "@" context cut off.
 */
#include "widgets/grid/GridTexts.h"

#include <QHash>

namespace widgets {

namespace {

QHash<QString, QString> &replacements()
{
    static QHash<QString, QString> table;
    return table;
}

} // namespace

QString GridTexts::text(const QString &key)
{
    const auto &table = replacements();
    const auto it = table.constFind(key);
    if (it != table.constEnd())
        return *it;
    // Example: "None@footer" with no replacement gives "None"; a key without "@" comes back
    // unchanged.
    const int at = key.indexOf(QLatin1Char('@'));
    return at < 0 ? key : key.left(at);
}

void GridTexts::setText(const QString &key, const QString &shown)
{
    replacements().insert(key, shown);
}

void GridTexts::reset()
{
    replacements().clear();
}

} // namespace widgets
