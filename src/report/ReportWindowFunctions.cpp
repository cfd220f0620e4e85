#include "report/ReportWindowFunctions.h"

#include "report/DirectPrintFunctions.h"
#include "report/ScriptFunctionAnswers.h"
#include "report/ScriptFunctionCatalog.h"

#include "core/sql/SqlTextUtils.h"
#include "db/DataSet.h"
#include "db/Transaction.h"

namespace report {

namespace {

struct LastRun
{
    QString readable;
    QString sql;
};

LastRun &lastRun()
{
    static LastRun kept;
    return kept;
}

} // namespace

ReportWindowFunctions::ReportWindowFunctions(db::Transaction &transaction, db::DataSet &data, db::DataSet &captions,
                                             std::function<QString()> activeUser)
    : m_transaction(transaction)
    , m_data(data)
    , m_captions(captions)
    , m_activeUser(std::move(activeUser))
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
    functions.setHandler(
        [this](const QString &name, const QVariantList &arguments, const ScriptFunctionRegistry::Evaluator &evaluate) {
            return answer(name, arguments, evaluate);
        });
    return functions;
}

QVariant ReportWindowFunctions::answer(const QString &upperName, const QVariantList &arguments,
                                       const ScriptFunctionRegistry::Evaluator &evaluate)
{
    const auto text = [&arguments](int i) { return arguments.value(i).toString(); };
    const auto flag = [&arguments](int i) { return ScriptFunctionAnswers::toBoolean(arguments.value(i)); };
    if (upperName == QLatin1String("COMMITRETAINING")) {
        m_transaction.commitRetaining();
        return {};
    }
    if (upperName == QLatin1String("GETSQLTEXT"))
        return m_data.selectSql();
    if (upperName == QLatin1String("GETTRKWHERE"))
        return lastTrkWhere();
    if (upperName == QLatin1String("GETENGWHERE"))
        return lastEngWhere();
    if (upperName == QLatin1String("GFL"))
        return caption(text(0));
    if (upperName == QLatin1String("GETACTIVUSER"))
        return m_activeUser ? m_activeUser() : QString();
    if (upperName == QLatin1String("SETORDERBY")) {
        const QString sql = core::sql::SetOrderByInSQL(m_data.selectSql(), text(0), flag(1));
        // The report reads the data set again with the new order the next time it asks.
        m_data.close();
        m_data.setSelectSql(sql);
        return sql;
    }
    if (upperName == QLatin1String("SQL_SETORDERBY"))
        return core::sql::SetOrderByInSQL(text(0), text(1), flag(2));
    if (upperName == QLatin1String("SQL_SETWHERE"))
        return core::sql::SetWhereInSQL(text(0), text(1), flag(2));
    if (upperName == QLatin1String("SQL_SETGROUPBY"))
        return core::sql::SetGroupByInSQL(text(0), text(1), text(2));
    if (upperName == QLatin1String("CALC"))
        return evaluate ? evaluate(text(0)) : QVariant();
    if (upperName == QLatin1String("DAYBETWEEN"))
        return ScriptFunctionAnswers::dayBetween(arguments.value(0), arguments.value(1));
    return {};
}

QString ReportWindowFunctions::caption(const QString &fieldName)
{
    // The name is bound, never put into the statement's text.
    m_captions.close();
    m_captions.setSelectSql(QString::fromLatin1(DirectPrintFunctions::kCaptionSql));
    m_captions.setParameter(QStringLiteral("FLD_NAME"), fieldName);
    m_captions.open();
    const QString display = m_captions.isEmpty() ? QString() : m_captions.value(0).toString();
    m_captions.close();
    return display;
}

} // namespace report
