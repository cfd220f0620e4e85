#pragma once

#include "report/DirectPrintFunctions.h"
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
    // What both windows answer alike: the data set, the captions, the user, the SQL functions.
    DirectPrintFunctions m_shared;
};

} // namespace report
