/*
 * Keeps the message as a QString for message() and as UTF-8 text for what().
 */
#include "report/ReportError.h"

namespace report {

ReportError::ReportError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message)
{}

} // namespace report
