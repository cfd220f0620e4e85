#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// The one exception type of the database layer. It carries the server's message whole,
// the SQL code and engine code where the server gave them, and the operation that failed.
class Error : public std::runtime_error
{
public:
    Error(const QString &operation, const QString &message, int sqlCode = 0, long engineCode = 0);

    QString message() const { return m_message; }
    QString operation() const { return m_operation; }
    int sqlCode() const { return m_sqlCode; }
    long engineCode() const { return m_engineCode; }

private:
    QString m_operation;
    QString m_message;
    int m_sqlCode;
    long m_engineCode;
};

} // namespace db
