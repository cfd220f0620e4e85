/*
 * Runs template expressions in a QJSEngine. Its global object holds the current row, the report
 * variables, the aggregate results and wrappers for the registered script functions. The
 * constructor builds these globals once; the setters afterwards only change their values. Compiled
 * expressions, cached by their text, therefore read current values on every call. evaluate first
 * passes the text through ExpressionRewriter. evaluateRewritten runs it under the ScriptWatchdog's
 * budget and turns failures into ReportError.
 */
#include "report/ExpressionEngine.h"

#include "report/ReportError.h"
#include "report/ScriptBridge.h"

#include <QDateTime>

namespace report {

namespace {

const ScriptFunctionRegistry &emptyRegistry()
{
    // Used when no registry is passed, so the rewriter and the bridge always have a registry to
    // read.
    static const ScriptFunctionRegistry kEmpty;
    return kEmpty;
}

// A row object that refuses unknown field names instead of answering undefined.
constexpr auto kRowProxy = R"((function(row) {
    return new Proxy(row, { get: function(target, key) {
        if (typeof key !== 'string' || key in target) return target[key];
        throw new Error('The field "' + key + '" does not exist in XSorgu');
    }});
}))";

} // namespace

ExpressionEngine::ExpressionEngine(const ScriptFunctionRegistry *functions)
    : m_watchdog(std::make_unique<ScriptWatchdog>(&m_engine))
    , m_rewriter((functions ? *functions : emptyRegistry()).spellings())
{
    const ScriptFunctionRegistry *registry = functions ? functions : &emptyRegistry();
    // The bridge can evaluate expression text itself; "Calc" names that caller in its error
    // messages.
    m_bridge = std::make_unique<ScriptBridge>(&m_engine, registry, [this](const QString &expression) {
        return evaluate(expression, QStringLiteral("Calc"));
    });
    QJSValue global = m_engine.globalObject();
    QJSValue bridge = m_engine.newQObject(m_bridge.get());
    QJSEngine::setObjectOwnership(m_bridge.get(), QJSEngine::CppOwnership);
    global.setProperty(QStringLiteral("__bridge"), bridge);
    for (const ScriptFunction &function : registry->functions()) {
        // Each function becomes a script wrapper that passes its own name and its arguments, as a
        // plain array, to __bridge.call.
        const QString source =
            QStringLiteral("(function() { return __bridge.call('%1', Array.prototype.slice.call(arguments)); })")
                .arg(function.name);
        global.setProperty(function.name, m_engine.evaluate(source));
    }
    m_row = m_engine.newObject();
    // XSorgu is the proxy over m_row, so later property changes on m_row show through it.
    global.setProperty(QStringLiteral("XSorgu"), m_engine.evaluate(QString::fromLatin1(kRowProxy)).call({m_row}));
    m_aggregates = m_engine.newArray();
    global.setProperty(QStringLiteral("__aggregates"), m_aggregates);
    // Rewritten expressions call __aggregate(n), which reads slot n of the array that
    // setAggregateValues fills.
    m_engine.evaluate(QStringLiteral("function __aggregate(n) { return __aggregates[n]; }"));
}

ExpressionEngine::~ExpressionEngine() = default;

void ExpressionEngine::setFieldNames(const QStringList &names)
{
    // Old names are deleted, so a field of an earlier query now throws through the proxy instead
    // of keeping its last value.
    for (const QString &old : std::as_const(m_fieldNames))
        m_row.deleteProperty(old);
    m_fieldNames = names;
    for (const QString &name : names)
        m_row.setProperty(name, QJSValue(QJSValue::NullValue));
}

void ExpressionEngine::setRow(const QVariantList &values)
{
    // Missing trailing values read as null; values beyond the field list are ignored.
    for (qsizetype i = 0; i < m_fieldNames.size(); ++i)
        m_row.setProperty(m_fieldNames.at(i),
                          i < values.size() ? toScript(values.at(i)) : QJSValue(QJSValue::NullValue));
}

void ExpressionEngine::setVariable(const QString &name, const QVariant &value)
{
    m_engine.globalObject().setProperty(name, toScript(value));
}

void ExpressionEngine::setAggregateValues(const QVariantList &values)
{
    for (qsizetype i = 0; i < values.size(); ++i)
        m_aggregates.setProperty(static_cast<quint32>(i), toScript(values.at(i)));
}

QString ExpressionEngine::rewrite(const QString &expression, QList<Aggregate> *aggregates) const
{
    return m_rewriter.rewrite(expression, aggregates);
}

QVariant ExpressionEngine::evaluate(const QString &expression, const QString &where)
{
    QString rewritten;
    try {
        // No aggregate list is passed, so any aggregate here makes the rewriter throw; its message
        // is then prefixed with `where`.
        rewritten = rewrite(expression);
    } catch (const ReportError &e) {
        throw ReportError(QStringLiteral("%1: %2").arg(where, e.message()));
    }
    return evaluateRewritten(rewritten, where);
}

QVariant ExpressionEngine::evaluateRewritten(const QString &expression, const QString &where)
{
    QJSValue function = compiled(expression, where);
    m_watchdog->arm();
    const QJSValue result = function.call();
    const ScriptWatchdog::Verdict verdict = m_watchdog->disarm();
    if (verdict != ScriptWatchdog::Verdict::InBudget) {
        // A stopped script may leave a pending exception; catching it here keeps it from surfacing
        // in the next evaluation.
        if (m_engine.hasError())
            m_engine.catchError();
        const ScriptWatchdog::Budget budget = m_watchdog->budget();
        // The memory budget is shown in whole MB: a budget of 64 * 1024 * 1024 bytes reads as 64.
        throw ReportError(verdict == ScriptWatchdog::Verdict::TooLong
                              ? QStringLiteral("%1: [%2] was stopped: it ran longer than %3 ms")
                                    .arg(where, expression)
                                    .arg(budget.milliseconds)
                              : QStringLiteral("%1: [%2] was stopped: it took more than %3 MB of memory")
                                    .arg(where, expression)
                                    .arg(budget.bytes / (1024 * 1024)));
    }
    if (m_engine.hasError() || result.isError()) {
        const QJSValue error = m_engine.hasError() ? m_engine.catchError() : result;
        QString message = error.property(QStringLiteral("message")).toString();
        // A thrown plain value such as 'x' has no message property, which reads as "undefined", so
        // the value's own text "x" is used instead.
        if (message.isEmpty() || message == QLatin1String("undefined"))
            message = error.toString();
        throw ReportError(QStringLiteral("%1: [%2] failed: %3").arg(where, expression, message));
    }
    if (result.isUndefined() || result.isNull())
        return {};
    return result.toVariant();
}

QJSValue ExpressionEngine::compiled(const QString &expression, const QString &where)
{
    const auto found = m_compiled.constFind(expression);
    if (found != m_compiled.constEnd())
        return *found;
    // The newline before ')' keeps a trailing // comment in the expression from swallowing the
    // closing parenthesis.
    const QJSValue function = m_engine.evaluate(QStringLiteral("(function() { return (%1\n); })").arg(expression));
    if (function.isError() || m_engine.hasError()) {
        const QJSValue error = m_engine.hasError() ? m_engine.catchError() : function;
        throw ReportError(QStringLiteral("%1: [%2] is not a valid expression: %3")
                              .arg(where, expression, error.property(QStringLiteral("message")).toString()));
    }
    // Only expressions that compiled are cached; a failing one is compiled again on each call.
    m_compiled.insert(expression, function);
    return function;
}

QJSValue ExpressionEngine::toScript(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QJSValue(QJSValue::NullValue);
    // Script dates are instants: a DATE becomes local midnight, a TIME stays text, so that
    // neither moves with the time zone nor gains a made-up day.
    if (value.typeId() == QMetaType::QDate)
        return m_engine.toScriptValue(value.toDate().startOfDay());
    if (value.typeId() == QMetaType::QTime)
        return QJSValue(value.toTime().toString(QStringLiteral("HH:mm:ss")));
    return m_engine.toScriptValue(value);
}

} // namespace report
