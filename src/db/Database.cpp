/*
 * Wraps one Firebird attachment handle. parameterBlock turns the "name=value" entries into a
 * database parameter block, and open, create, close and drop pass it and the handle to the isc_*
 * client calls. Each result is checked through Status, which raises Error. The handle is zero
 * whenever nothing is attached: open does nothing when attached, create refuses, and close and
 * drop do nothing when unattached.
 */
#include "db/Database.h"

#include "db/Error.h"
#include "db/Status.h"

#include "core/params/ConnectTimeout.h"

#include <QElapsedTimer>

namespace db {

namespace {

// A string entry is its tag, one length byte and the bytes; the single length byte is why values
// over 255 bytes are refused.
void appendString(QByteArray &block, char tag, const QByteArray &value)
{
    if (value.size() > 255)
        throw Error(QStringLiteral("connect"), QStringLiteral("Connection parameter too long: %1").arg(int(tag)));
    block.append(tag);
    block.append(char(value.size()));
    block.append(value);
}

// An integer entry is its tag, length 4 and four bytes, lowest first; 8192 becomes 00 20 00 00.
void appendInt(QByteArray &block, char tag, int value)
{
    block.append(tag);
    block.append(char(4));
    for (int i = 0; i < 4; ++i)
        block.append(char((value >> (8 * i)) & 0xFF));
}

} // namespace

Database::Database(const QString &name, const QStringList &params) : m_name(name), m_params(params)
{}

Database::~Database()
{
    if (m_handle) {
        // The status is not checked here, so the destructor never throws.
        Status status;
        isc_detach_database(status.vector(), &m_handle);
    }
}

QString Database::connectionString(const QString &server, const QString &path)
{
    // A server that is blank after trimming gives the bare path; "db1" and "/data/a.fdb" give
    // "db1:/data/a.fdb".
    return server.trimmed().isEmpty() ? path : server + QLatin1Char(':') + path;
}

QByteArray Database::parameterBlock(bool forCreate, int pageSize) const
{
    QByteArray block;
    // The version byte must lead the block.
    block.append(char(isc_dpb_version1));
    for (const QString &entry : m_params) {
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        // The key is the text before the first '=', trimmed and lowercased. The value is
        // everything after it, untrimmed. An entry without '=' gets an empty value, blank entries
        // are skipped, and unknown keys throw rather than being dropped.
        const QString key = (eq < 0 ? entry : entry.left(eq)).trimmed().toLower();
        const QByteArray value = eq < 0 ? QByteArray() : entry.mid(eq + 1).toUtf8();
        if (key == QLatin1String("user_name"))
            appendString(block, isc_dpb_user_name, value);
        else if (key == QLatin1String("password"))
            appendString(block, isc_dpb_password, value);
        else if (key == QLatin1String("lc_ctype"))
            appendString(block, isc_dpb_lc_ctype, value);
        else if (key == QLatin1String("sql_role_name"))
            appendString(block, isc_dpb_sql_role_name, value);
        else if (!key.isEmpty())
            throw Error(QStringLiteral("connect"), QStringLiteral("Unknown connection parameter \"%1\"").arg(key));
    }
    // The connect timeout is added for create as well as attach.
    appendInt(block, isc_dpb_connect_timeout, core::params::connectTimeoutSeconds());
    if (forCreate) {
        appendInt(block, isc_dpb_page_size, pageSize);
        appendString(block, isc_dpb_set_db_charset, "UNICODE_FSS");
        appendInt(block, isc_dpb_sql_dialect, 3);
    }
    return block;
}

void Database::open()
{
    if (m_handle)
        return;
    const QByteArray block = parameterBlock(false, 0);
    const QByteArray name = m_name.toUtf8();
    Status status;
    QElapsedTimer waited;
    waited.start();
    isc_attach_database(status.vector(), 0, name.constData(), &m_handle, short(block.size()), block.constData());
    // Clearing the handle on failure keeps isConnected false.
    if (status.failed())
        m_handle = 0;
    try {
        status.check("attach database");
    } catch (const Error &e) {
        const int timeout = core::params::connectTimeoutSeconds();
        // Failures that come before the timeout are rethrown as they are. One that took at least
        // that long, e.g. 12 s with a 10 s timeout, gets the timeout note in front of the server
        // message.
        if (waited.elapsed() < timeout * 1000LL)
            throw;
        throw Error(
            e.operation(),
            QStringLiteral("The database server did not answer within %1 s (setting Database/ConnectTimeout).\n%2")
                .arg(timeout)
                .arg(e.message()),
            e.sqlCode(), e.engineCode());
    }
}

void Database::create(int pageSize)
{
    if (m_handle)
        throw Error(QStringLiteral("create database"), QStringLiteral("Already connected"));
    const QByteArray block = parameterBlock(true, pageSize);
    const QByteArray name = m_name.toUtf8();
    Status status;
    isc_create_database(status.vector(), 0, name.constData(), &m_handle, short(block.size()), block.constData(), 3);
    if (status.failed())
        m_handle = 0;
    status.check("create database");
}

void Database::close()
{
    if (!m_handle)
        return;
    Status status;
    isc_detach_database(status.vector(), &m_handle);
    // The handle is cleared before the check, so a failed detach still leaves the object
    // unattached while the error is thrown.
    m_handle = 0;
    status.check("detach database");
}

void Database::drop()
{
    if (!m_handle)
        return;
    Status status;
    isc_drop_database(status.vector(), &m_handle);
    // As with close: cleared first, error still thrown.
    m_handle = 0;
    status.check("drop database");
}

} // namespace db
