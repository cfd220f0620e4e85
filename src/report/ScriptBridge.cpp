/*
 * Forwards script calls to the registry's call with the stored evaluator, and turns ReportError
 * and std::exception into script errors prefixed with the function name.
 */
#include "report/ScriptBridge.h"

#include "report/ReportError.h"

namespace report {

ScriptBridge::ScriptBridge(QJSEngine *engine, const ScriptFunctionRegistry *functions,
                           ScriptFunctionRegistry::Evaluator evaluate)
    : m_engine(engine)
    , m_functions(functions)
    , m_evaluate(std::move(evaluate))
{}

QVariant ScriptBridge::call(const QString &name, const QVariantList &arguments)
{
    try {
        return m_functions->call(name, arguments, m_evaluate);
    } catch (const ReportError &e) {
        m_engine->throwError(QStringLiteral("%1: %2").arg(name, e.message()));
    } catch (const std::exception &e) {
        m_engine->throwError(QStringLiteral("%1: %2").arg(name, QString::fromLocal8Bit(e.what())));
    }
    // After throwError the script meets the pending error, so this null value is not what the
    // script receives.
    return {};
}

} // namespace report
