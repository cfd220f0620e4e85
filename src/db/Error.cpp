/*
 * Keeps the operation, message and codes, and hands the message to runtime_error for what().
 */
#include "db/Error.h"

namespace db {

Error::Error(const QString &operation, const QString &message, int sqlCode, long engineCode)
    : std::runtime_error(message.toStdString())
    , m_operation(operation)
    , m_message(message)
    , m_sqlCode(sqlCode)
    , m_engineCode(engineCode)
{}

} // namespace db
