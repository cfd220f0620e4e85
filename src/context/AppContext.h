#pragma once

#include "context/LoginFlags.h"
#include "core/params/ConnectionParams.h"
#include "db/DataSet.h"
#include "db/Database.h"
#include "db/Transaction.h"

#include <QObject>
#include <QString>
#include <QVariant>

namespace context {

// What every window shares below the windows: the one connection and its one
// transaction, the connection parameter record, the user list and who is logged in.
// Windows take it by reference.
class AppContext : public QObject
{
    Q_OBJECT
public:
    explicit AppContext(QObject *parent = nullptr);

    // The parameter record as the file keeps it, and back into ParamMemData.
    core::params::ConnectionParams params() const;
    void setParams(const core::params::ConnectionParams &params);
    // Points IBDatabase at the record's database, closing it first; open() attaches.
    void setConnection(const core::params::ConnectionParams &record);

    db::Field ParamMemDataServerName() { return ParamMemData.field(0); }
    db::Field ParamMemDataServerPath() { return ParamMemData.field(1); }
    db::Field ParamMemDataUserName() { return ParamMemData.field(2); }
    db::Field ParamMemDataPassword() { return ParamMemData.field(3); }
    db::Field ParamMemDataEvet() { return ParamMemData.field(4); }
    db::Field ParamMemDataConfigNo() { return ParamMemData.field(5); }

    // The login's "Ok" for the user list's current row: sets the type flags from the row
    // and IsLoggedIn from the password test of the entry. Only a passing test makes the
    // row's user the logged-in one; a failing one leaves nobody logged in.
    bool logIn(const QString &entry);

    const LoginFlags &flags() const { return m_flags; }
    // Every grant asks here, so that a failed password grants nothing.
    bool isMaster() const { return m_flags.IsLoggedIn && m_flags.IsMasterUser; }
    bool isMasterOrPower() const { return m_flags.IsLoggedIn && (m_flags.IsMasterUser || m_flags.IsPowerUser); }
    bool isPlainUser() const { return m_flags.IsLoggedIn && m_flags.IsPlainUser; }
    // SYS01_KEY and SYS01_KULLANICI_ADI of the logged-in user as the login took them; null
    // and empty while nobody is logged in. Rows are stamped with this key.
    QVariant userKey() const { return m_userKey; }
    QString loginName() const { return m_loginName; }

    db::Database IBDatabase;
    db::Transaction IBTransaction;
    // One record: ServerName, ServerPath, UserName, Password, UseEvent, ConfigNo.
    db::DataSet ParamMemData;
    db::DataSet UserIBQuery;

signals:
    void loginChanged();

private:
    void replaceLegacyPassword(const QString &plain);

    LoginFlags m_flags;
    QVariant m_userKey;
    QString m_loginName;
};

} // namespace context
