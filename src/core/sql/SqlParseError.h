#pragma once

#include <QString>

#include <exception>

namespace core::sql {

// Raised by the tokenizer and the statement parser; message() is the text shown to users.
class SqlParseError : public std::exception
{
public:
    explicit SqlParseError(QString message);

    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

} // namespace core::sql
