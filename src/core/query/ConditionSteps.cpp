/*
 * Builds what the query window adds to a template: the field expression, a preset value for each
 * field type, the kind of the value row, and the rows of a new condition. Row kinds are
 * ConditionRow's one-letter constants, so the rows produced here are the ones BuildWhereTexts and
 * TemplateForm read.
 */
#include "core/query/ConditionSteps.h"

#include "core/query/WhereTexts.h"

namespace core::query {

QString ConditionSteps::fieldExpression(const QString &table, const QString &field)
{
    return table.isEmpty() ? field : table + QLatin1Char('.') + field;
}

QString ConditionSteps::presetValue(const QString &fieldType, const QDateTime &now)
{
    if (fieldType == QString(ConditionRow::kText))
        return QStringLiteral("%");
    if (fieldType == QString(ConditionRow::kNumber))
        return QStringLiteral("0");
    if (fieldType == QString(ConditionRow::kDate))
        return now.date().toString(kShortDateFormat);
    if (fieldType == QString(ConditionRow::kTime))
        return now.time().toString(kTimeFormat);
    // Any other field type gets an empty preset.
    return QString();
}

QString ConditionSteps::valueKind(const QString &fieldType)
{
    // Aggregate initialisation sets only SQL06_DATA_TIPI, so isValue() tests fieldType alone.
    ConditionRow value{fieldType};
    return value.isValue() ? fieldType : QString(ConditionRow::kText);
}

QList<ConditionRow> ConditionSteps::newCondition(bool templateHasRows, const QString &table, const QString &field)
{
    const QString text(ConditionRow::kText);
    QList<ConditionRow> rows;
    // The connector comes before the field row, so the field still sits two rows above its value.
    if (templateHasRows)
        rows.append({QString(ConditionRow::kConnector), QStringLiteral("AND"), QStringLiteral("И"), text});
    // Unlike fieldExpression, this always adds the table and the dot.
    rows.append({QString(ConditionRow::kField), table + QLatin1Char('.') + field, field, text});
    rows.append({QString(ConditionRow::kOperator), QStringLiteral("="), QStringLiteral("="), text});
    // The value starts as "%" under "=", which BuildWhereTexts turns into a LIKE that matches
    // anything.
    rows.append({text, QStringLiteral("%"), QStringLiteral("%"), text});
    return rows;
}

} // namespace core::query
