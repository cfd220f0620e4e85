/*
 * Holds the program's shared database objects and its connection parameters. The transaction is
 * built on the database and the user query on the transaction, so the members must be constructed
 * in that order. The parameter record is an in-memory set of six fields, read and written by
 * position in params and setParams. setConnection turns a parameter record into database settings.
 * logIn checks the password of the user query's current row and sets the user-type flags. On
 * success it rewrites a plain stored password as a hash.
 */
#include "context/AppContext.h"

#include "core/users/PasswordHash.h"

namespace context {

AppContext::AppContext(QObject *parent)
    : QObject(parent)
    , IBTransaction(IBDatabase,
                    {QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")})
    , UserIBQuery(IBTransaction)
{
    using core::params::ConnectionParams;
    ParamMemData.addField(QStringLiteral("ServerName"), db::ColumnType::Text, ConnectionParams::kServerNameWidth);
    ParamMemData.addField(QStringLiteral("ServerPath"), db::ColumnType::Text, ConnectionParams::kServerPathWidth);
    ParamMemData.addField(QStringLiteral("UserName"), db::ColumnType::Text, ConnectionParams::kUserNameWidth);
    ParamMemData.addField(QStringLiteral("Password"), db::ColumnType::Text, ConnectionParams::kPasswordWidth);
    ParamMemData.addField(QStringLiteral("UseEvent"), db::ColumnType::Text, ConnectionParams::kUseEventWidth);
    // The field positions 0 to 5 fixed here are the indexes that params and setParams use.
    ParamMemData.addField(QStringLiteral("ConfigNo"), db::ColumnType::Integer);
    // A row whose SYS01_AKTIV is null fails the comparison, so it is listed only if the user is
    // MASTER.
    UserIBQuery.setSelectSql(QStringLiteral("SELECT *  FROM SYS01_USERS\n"
                                            "WHERE SYS01_AKTIV<>'H'  OR SYS01_KULLANICI_TIPI='MASTER'\n"
                                            "ORDER BY SYS01_KULLANICI_ADI"));
    // Only the login writes here: a legacy plain password replaced by its hash.
    UserIBQuery.setModifySql(QStringLiteral("UPDATE SYS01_USERS SET SYS01_SIFRE = :SYS01_SIFRE "
                                            "WHERE SYS01_KEY = :OLD_SYS01_KEY"));
}

core::params::ConnectionParams AppContext::params() const
{
    core::params::ConnectionParams params;
    // With no current record and no edit in progress, default parameters are returned.
    if (ParamMemData.recNo() < 0 && !ParamMemData.isEditing())
        return params;
    params.serverName = ParamMemData.value(0).toString();
    params.serverPath = ParamMemData.value(1).toString();
    params.userName = ParamMemData.value(2).toString();
    params.password = ParamMemData.value(3).toString();
    params.useEvent = ParamMemData.value(4).toString();
    // A null ConfigNo leaves configNo unset rather than zero.
    if (const QVariant configNo = ParamMemData.value(5); configNo.isValid())
        params.configNo = configNo.toInt();
    return params;
}

void AppContext::setParams(const core::params::ConnectionParams &params)
{
    ParamMemData.open();
    ParamMemData.append();
    const QString texts[] = {params.serverName, params.serverPath, params.userName, params.password, params.useEvent};
    // Empty texts are stored as null, and params() reads them back as empty strings.
    for (int field = 0; field < 5; ++field)
        ParamMemData.setValue(field, texts[field].isEmpty() ? QVariant() : QVariant(texts[field]));
    ParamMemData.setValue(5, params.configNo ? QVariant(*params.configNo) : QVariant());
    ParamMemData.post();
}

void AppContext::setConnection(const core::params::ConnectionParams &record)
{
    // The database is closed first, so the new settings take effect at its next open.
    IBDatabase.close();
    IBDatabase.setParams({QStringLiteral("user_name=") + record.userName, QStringLiteral("password=") + record.password,
                          QStringLiteral("lc_ctype=UNICODE_FSS")});
    // No server name: the embedded engine opens the file itself.
    IBDatabase.setDatabaseName(db::Database::connectionString(record.serverName, record.serverPath));
}

bool AppContext::logIn(const QString &entry)
{
    // The previous login is cleared first, so a failed check or an empty list leaves nobody logged
    // in.
    m_flags.IsLoggedIn = false;
    m_userKey.clear();
    m_loginName.clear();
    if (UserIBQuery.isActive() && !UserIBQuery.isEmpty()) {
        const QString type = UserIBQuery.value(QStringLiteral("SYS01_KULLANICI_TIPI")).toString();
        m_flags.IsMasterUser = type == QLatin1String("MASTER");
        m_flags.IsPowerUser = type == QLatin1String("POWER");
        m_flags.IsPlainUser = type == QLatin1String("USER");
        const QString stored = UserIBQuery.value(QStringLiteral("SYS01_SIFRE")).toString();
        m_flags.IsLoggedIn = core::users::PasswordHash::verify(stored, entry);
        if (m_flags.IsLoggedIn) {
            m_userKey = UserIBQuery.value(QStringLiteral("SYS01_KEY"));
            m_loginName = UserIBQuery.value(QStringLiteral("SYS01_KULLANICI_ADI")).toString();
            // Only a non-empty stored value that is not already a hash is rewritten.
            if (!stored.isEmpty() && !core::users::PasswordHash::isHash(stored))
                replaceLegacyPassword(entry);
        }
    }
    // loginChanged is emitted on every call, whether the login succeeded or failed.
    emit loginChanged();
    return m_flags.IsLoggedIn;
}

void AppContext::replaceLegacyPassword(const QString &plain)
{
    try {
        UserIBQuery.edit();
        UserIBQuery.setValue(QStringLiteral("SYS01_SIFRE"), core::users::PasswordHash::hash(plain));
        UserIBQuery.post();
        // commitRetaining keeps the transaction open, so the user list stays readable after the
        // write.
        IBTransaction.commitRetaining();
    } catch (const std::exception &) {
        // The login stands; the plain value stays and is replaced at a later login.
        if (UserIBQuery.isEditing())
            UserIBQuery.cancel();
    }
}

} // namespace context
