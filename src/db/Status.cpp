/*
 * Turns a client-library status vector into readable text and, on failure, into a db::Error
 * carrying the server's message and codes.
 */
#include "db/Status.h"

#include "db/Error.h"

#include <QStringList>

namespace db {

QString Status::text() const
{
    QStringList lines;
    char buffer[1024];
    const ISC_STATUS *cursor = m_vector;
    // fb_interpret moves cursor forward through the vector and yields one message per call, ending
    // at its end.
    while (fb_interpret(buffer, sizeof buffer, &cursor) > 0)
        lines << QString::fromUtf8(buffer);
    return lines.join(QLatin1Char('\n'));
}

void Status::check(const char *operation)
{
    if (!failed())
        return;
    const QString message = text();
    const int sqlCode = isc_sqlcode(m_vector);
    const long engineCode = m_vector[1];
    // The vector is cleared before throwing, so failed() reports false on this object afterwards.
    m_vector[0] = m_vector[1] = 0;
    throw Error(QString::fromLatin1(operation), message, sqlCode, engineCode);
}

} // namespace db
