#pragma once

#include "core/query/ConditionRow.h"

#include <QList>
#include <QStringList>

namespace core::query {

// A condition as the query window hands it on: the SQL pieces, their readable twins, the
// entered values and the chosen operators a script can refer to, and the fields used.
struct WhereTexts
{
    QStringList EngWhereTxt;
    QStringList TrkWhereTxt;
    QStringList EditToParams;
    QStringList EditToOperator;
    QStringList SelectedFieldNames;

    // Every piece followed by one blank.
    static QString joined(const QStringList &pieces);
};

inline const QString kShortDateFormat = QStringLiteral("dd.MM.yyyy");
inline const QString kTimeFormat = QStringLiteral("hh:mm");

// The condition of the rows: unticked conditions are left out, a connector joins a
// condition to what came before it, text and number values (single or ";"-separated
// lists) become literals only, "%" or "_" in a text compared with "=" or "<>" make a LIKE.
// A date that the short date format cannot read throws std::invalid_argument.
WhereTexts BuildWhereTexts(const QList<ConditionRow> &rows, const QString &shortDateFormat = kShortDateFormat);

} // namespace core::query
