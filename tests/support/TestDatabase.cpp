/*
 * Creates a template database once per process with DatabaseCreator, inside a temporary directory
 * shared by all tests. Each TestDatabase is a uniquely named copy of that template. It opens the
 * copy with SYSDBA parameters and holds one Transaction on the connection. Its destructor releases
 * the transaction, then the connection, and then deletes the file.
 */
#include "TestDatabase.h"

#include "core/params/ServerPassword.h"
#include "db/DatabaseCreator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include <stdexcept>

namespace support {

namespace {

QTemporaryDir &workDir()
{
    // A function-local static, created on first use. Qt fills the XXXXXX with random characters,
    // and QTemporaryDir removes the directory when it is destroyed at program exit.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/velmor-test-XXXXXX"));
    return dir;
}

QString templatePath()
{
    // The lambda runs only on the first call, and later calls return the stored path. If create
    // throws, C++ leaves the static uninitialised, so the next call tries again.
    static const QString path = [] {
        const QString file = workDir().filePath(QStringLiteral("template.fdb"));
        db::DatabaseCreator::Options options;
        options.database = file;
        options.masterLogin = QStringLiteral("MASTER");
        options.masterPassword = TestDatabase::masterPassword();
        db::DatabaseCreator::create(options);
        return file;
    }();
    return path;
}

QString freshCopy()
{
    const QString copy =
        workDir().filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".fdb"));
    if (!QFile::copy(templatePath(), copy))
        throw std::runtime_error("cannot copy the template database");
    // The server may run as another user.
    QFile::setPermissions(copy,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                              QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther);
    // The directory is given read, write and execute rights for everyone, so a process running as
    // another user can enter it and reach the copy.
    QFile::setPermissions(workDir().path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                              QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther |
                              QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup);
    return copy;
}

QStringList adminParams()
{
    return {QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + core::params::serverPassword(),
            QStringLiteral("lc_ctype=UNICODE_FSS")};
}

} // namespace

QString TestDatabase::masterPassword()
{
    return QStringLiteral("master");
}

TestDatabase::TestDatabase(const QString &path, const QString &name, const QStringList &params)
    : m_path(path)
    , m_name(name)
    , m_params(params)
    , m_database(std::make_unique<db::Database>(name, params))
{
    m_database->open();
    m_transaction = std::make_unique<db::Transaction>(*m_database);
}

TestDatabase::~TestDatabase()
{
    // The transaction goes first because it was built on *m_database. The file is removed only
    // once neither of them holds it.
    m_transaction.reset();
    m_database.reset();
    QFile::remove(m_path);
}

std::unique_ptr<TestDatabase> TestDatabase::embedded()
{
    const QString path = freshCopy();
    return std::unique_ptr<TestDatabase>(new TestDatabase(path, path, adminParams()));
}

std::unique_ptr<TestDatabase> TestDatabase::server()
{
    const QString path = freshCopy();
    // Compared with embedded, the connection name gains a "localhost:" prefix, for example
    // "localhost:/tmp/velmor-test-ab12cd/<uuid>.fdb".
    return std::unique_ptr<TestDatabase>(new TestDatabase(path, QStringLiteral("localhost:") + path, adminParams()));
}

core::params::ConnectionParams TestDatabase::connectionParams(bool throughServer) const
{
    core::params::ConnectionParams params;
    // An empty server name stands for the embedded engine, matching embedded() above.
    params.serverName = throughServer ? QStringLiteral("localhost") : QString();
    params.serverPath = m_path;
    params.userName = QStringLiteral("SYSDBA");
    params.password = core::params::serverPassword();
    return params;
}

} // namespace support
