#pragma once

#include "report/Aggregate.h"

#include <QHash>
#include <QList>
#include <QString>

namespace report {

// Prepares an expression for the script engine: script function calls get their registered
// spelling (calls are case-insensitive) and band aggregates become __aggregate(n) look-ups.
class ExpressionRewriter
{
public:
    // Upper-case name -> registered name.
    explicit ExpressionRewriter(QHash<QString, QString> functionNames);

    // Aggregates found are appended to *aggregates and numbered from its size; pass null
    // where aggregates are not allowed (they then throw ReportError).
    QString rewrite(const QString &expression, QList<Aggregate> *aggregates) const;

private:
    QHash<QString, QString> m_functionNames;
};

} // namespace report
