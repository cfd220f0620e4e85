#pragma once

#include <ibase.h>

#include <QString>

namespace db {

// A status vector for one client call; check() turns a failure into db::Error.
class Status
{
public:
    ISC_STATUS *vector() { return m_vector; }
    bool failed() const { return m_vector[0] == 1 && m_vector[1] != 0; }
    // Throws db::Error with the server's whole message when the last call failed.
    void check(const char *operation);
    QString text() const;

private:
    ISC_STATUS m_vector[ISC_STATUS_LENGTH] = {};
};

} // namespace db
