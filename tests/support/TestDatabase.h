#pragma once

#include "core/params/ConnectionParams.h"
#include "db/Database.h"
#include "db/Transaction.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace support {

// A fresh database with the schema and seed for one test, removed afterwards. The
// schema is built once per test program and copied, so a fresh database costs a file copy.
class TestDatabase
{
public:
    // Opened with the embedded engine.
    static std::unique_ptr<TestDatabase> embedded();
    // Opened through the local server (scripts/firebird-start), for tests that need two
    // connections to see each other's commits or events.
    static std::unique_ptr<TestDatabase> server();

    ~TestDatabase();

    // The connection string and parameter list, for opening further connections.
    QString name() const { return m_name; }
    QString path() const { return m_path; }
    QStringList params() const { return m_params; }
    // The parameter record a program or context reaches this database with: the embedded
    // engine, or the local server.
    core::params::ConnectionParams connectionParams(bool throughServer) const;
    db::Database &database() { return *m_database; }
    db::Transaction &transaction() { return *m_transaction; }

    // The password of the master user in the template ("master").
    static QString masterPassword();

private:
    TestDatabase(const QString &path, const QString &name, const QStringList &params);

    QString m_path;
    QString m_name;
    QStringList m_params;
    std::unique_ptr<db::Database> m_database;
    std::unique_ptr<db::Transaction> m_transaction;
};

} // namespace support
