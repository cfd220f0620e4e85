#pragma once

#include "report/ScriptFunctionRegistry.h"

#include <functional>

namespace db {
class DataSet;
class Transaction;
} // namespace db

namespace report {

// The answers of the direct print window's script functions (category "XSorgu Erisim"):
// they work on the report's data set and read field captions with a bound parameter.
class DirectPrintFunctions
{
public:
    static constexpr auto kCaptionSql =
        "SELECT SQL03_FLD_DISPLAY FROM SQL03_WIZARDFIELDS\r\nWHERE SQL03_FLD_NAME=:FLD_NAME";

    DirectPrintFunctions(db::Transaction &transaction, db::DataSet &data, db::DataSet &captions,
                         std::function<QString()> activeUser);

    // The direct print registry with this object's answers; it must outlive the registry.
    ScriptFunctionRegistry registry();
    QVariant answer(const QString &upperName, const QVariantList &arguments);

private:
    QString caption(const QString &fieldName);

    db::Transaction &m_transaction;
    db::DataSet &m_data;
    db::DataSet &m_captions;
    std::function<QString()> m_activeUser;
};

} // namespace report
