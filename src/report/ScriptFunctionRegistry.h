#pragma once

#include "report/ScriptFunction.h"

#include <QHash>
#include <QList>
#include <QVariant>

#include <functional>

namespace report {

// The script functions one window registers, in registration order, and the one handler
// that answers them. The handler receives the called name in upper case and an evaluator
// of expressions in the running report (for Calc).
class ScriptFunctionRegistry
{
public:
    using Evaluator = std::function<QVariant(const QString &expression)>;
    using Handler =
        std::function<QVariant(const QString &upperName, const QVariantList &arguments, const Evaluator &evaluate)>;

    // Throws ReportError when the declaration names no function or the name is taken.
    void add(const QString &declaration, const QString &category, const QString &description,
             bool declaredOnly = false);
    void setHandler(Handler handler) { m_handler = std::move(handler); }

    const QList<ScriptFunction> &functions() const { return m_functions; }
    // Case-insensitive; null when not registered.
    const ScriptFunction *find(const QString &name) const;
    // Upper-case name -> registered name.
    QHash<QString, QString> spellings() const;

    // Declared-only functions answer null without reaching the handler.
    QVariant call(const QString &name, const QVariantList &arguments, const Evaluator &evaluate = {}) const;

private:
    QList<ScriptFunction> m_functions;
    Handler m_handler;
};

} // namespace report
