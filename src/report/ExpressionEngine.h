#pragma once

#include "report/ExpressionRewriter.h"
#include "report/ScriptFunctionRegistry.h"
#include "report/ScriptWatchdog.h"

#include <QHash>
#include <QJSEngine>
#include <QJSValue>
#include <QStringList>

#include <memory>

namespace report {

class ScriptBridge;

// Evaluates template expressions with the script engine: the current row as XSorgu.FIELD,
// report variables (Page, TotalPages), band aggregates and the registered script functions.
class ExpressionEngine
{
public:
    explicit ExpressionEngine(const ScriptFunctionRegistry *functions = nullptr);
    ~ExpressionEngine();

    void setFieldNames(const QStringList &names);
    void setRow(const QVariantList &values);
    void setVariable(const QString &name, const QVariant &value);
    void setAggregateValues(const QVariantList &values);
    // Time and memory one expression may take before it is stopped.
    void setBudget(const ScriptWatchdog::Budget &budget) { m_watchdog->setBudget(budget); }

    // Function names get their registered spelling; aggregates are collected when allowed.
    QString rewrite(const QString &expression, QList<Aggregate> *aggregates = nullptr) const;
    // `where` names the object for the message of the ReportError thrown on failure.
    QVariant evaluate(const QString &expression, const QString &where);
    // For text already passed through rewrite().
    QVariant evaluateRewritten(const QString &expression, const QString &where);

private:
    QJSValue compiled(const QString &expression, const QString &where);
    QJSValue toScript(const QVariant &value);

    QJSEngine m_engine;
    std::unique_ptr<ScriptWatchdog> m_watchdog;
    ExpressionRewriter m_rewriter;
    std::unique_ptr<ScriptBridge> m_bridge;
    QJSValue m_row;
    QJSValue m_aggregates;
    QStringList m_fieldNames;
    QHash<QString, QJSValue> m_compiled;
};

} // namespace report
