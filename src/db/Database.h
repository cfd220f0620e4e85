#pragma once

#include <ibase.h>

#include <QString>
#include <QStringList>

namespace db {

// One connection to a Firebird database. The name is "server:path" for a server or a
// bare path for the embedded engine; the parameter list holds "name=value" entries
// ("user_name=…", "password=…", "lc_ctype=UNICODE_FSS", "sql_role_name=…").
class Database
{
public:
    Database() = default;
    Database(const QString &name, const QStringList &params);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // "server:path", or the bare path when no server is named (embedded engine).
    static QString connectionString(const QString &server, const QString &path);

    void setDatabaseName(const QString &name) { m_name = name; }
    QString databaseName() const { return m_name; }
    void setParams(const QStringList &params) { m_params = params; }
    QStringList params() const { return m_params; }

    void open();
    void close();
    bool isConnected() const { return m_handle != 0; }
    // Creates the database file (dialect 3, default character set UNICODE_FSS) and stays
    // attached to it. Fails when the file exists.
    void create(int pageSize = 8192);
    // Removes the attached database; for test databases.
    void drop();

    isc_db_handle *handle() { return &m_handle; }

private:
    QByteArray parameterBlock(bool forCreate, int pageSize) const;

    QString m_name;
    QStringList m_params;
    isc_db_handle m_handle = 0;
};

} // namespace db
