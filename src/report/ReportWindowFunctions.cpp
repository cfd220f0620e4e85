/*
 * Answers the report window's script functions: the two last-run conditions and Calc here,
 * everything else through the shared direct print answers. The conditions live in one
 * function-local object shared by every instance, so whatever the last rememberLastRun stored is
 * what any later template reads, whichever instance answers.
 */
#include "report/ReportWindowFunctions.h"

#include "report/ScriptFunctionCatalog.h"

namespace report {

namespace {

struct LastRun
{
    QString readable;
    QString sql;
};

LastRun &lastRun()
{
    // It is built on first use and kept until the program ends; each rememberLastRun replaces both
    // texts together.
    static LastRun kept;
    return kept;
}

} // namespace

ReportWindowFunctions::ReportWindowFunctions(db::Transaction &transaction, db::DataSet &data, db::DataSet &captions,
                                             std::function<QString()> activeUser)
    : m_shared(transaction, data, captions, std::move(activeUser))
{}

void ReportWindowFunctions::rememberLastRun(const QString &readableCondition, const QString &sqlCondition)
{
    lastRun() = {readableCondition, sqlCondition};
}

QString ReportWindowFunctions::lastTrkWhere()
{
    return lastRun().readable;
}

QString ReportWindowFunctions::lastEngWhere()
{
    return lastRun().sql;
}

ScriptFunctionRegistry ReportWindowFunctions::registry()
{
    ScriptFunctionRegistry functions = ScriptFunctionCatalog::reportWindow();
    // The handler captures this, so calls through the returned registry reach this object's
    // answer.
    functions.setHandler(
        [this](const QString &name, const QVariantList &arguments, const ScriptFunctionRegistry::Evaluator &evaluate) {
            return answer(name, arguments, evaluate);
        });
    return functions;
}

QVariant ReportWindowFunctions::answer(const QString &upperName, const QVariantList &arguments,
                                       const ScriptFunctionRegistry::Evaluator &evaluate)
{
    if (upperName == QLatin1String("GETTRKWHERE"))
        return lastTrkWhere();
    if (upperName == QLatin1String("GETENGWHERE"))
        return lastEngWhere();
    if (upperName == QLatin1String("CALC"))
        return evaluate ? evaluate(arguments.value(0).toString()) : QVariant();
    return m_shared.answer(upperName, arguments);
}

} // namespace report
