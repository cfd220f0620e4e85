#pragma once

#include "report/ScriptFunctionRegistry.h"

#include <QJSEngine>
#include <QObject>

namespace report {

// Lets script code reach the registered functions' handler; a failing handler becomes a
// script exception instead of a C++ exception unwinding through the script engine.
class ScriptBridge : public QObject
{
    Q_OBJECT
public:
    ScriptBridge(QJSEngine *engine, const ScriptFunctionRegistry *functions,
                 ScriptFunctionRegistry::Evaluator evaluate);

    Q_INVOKABLE QVariant call(const QString &name, const QVariantList &arguments);

private:
    QJSEngine *m_engine;
    const ScriptFunctionRegistry *m_functions;
    ScriptFunctionRegistry::Evaluator m_evaluate;
};

} // namespace report
