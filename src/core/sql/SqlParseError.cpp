/*
 * Keeps a UTF-8 copy for what(); m_message, declared first, is built before it.
 */
#include "core/sql/SqlParseError.h"

namespace core::sql {

SqlParseError::SqlParseError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8())
{}

} // namespace core::sql
