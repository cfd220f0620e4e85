#pragma once

#include "report/ScriptFunctionRegistry.h"

#include <functional>

namespace db {
class DataSet;
class Transaction;
} // namespace db

namespace report {

// The answers of the report window's script functions (category "XSorgu Fonksionlar"). The
// conditions of the window's last run outlive the window: templates read them until the
// program ends.
class ReportWindowFunctions
{
public:
    ReportWindowFunctions(db::Transaction &transaction, db::DataSet &data, db::DataSet &captions,
                          std::function<QString()> activeUser);

    // Kept for GetTrkWhere and GetEngWhere after every run of the report window.
    static void rememberLastRun(const QString &readableCondition, const QString &sqlCondition);
    static QString lastTrkWhere();
    static QString lastEngWhere();

    // The report window registry with this object's answers; it must outlive the registry.
    ScriptFunctionRegistry registry();
    QVariant answer(const QString &upperName, const QVariantList &arguments,
                    const ScriptFunctionRegistry::Evaluator &evaluate = {});

private:
    QString caption(const QString &fieldName);

    db::Transaction &m_transaction;
    db::DataSet &m_data;
    db::DataSet &m_captions;
    std::function<QString()> m_activeUser;
};

} // namespace report
