#pragma once

#include <ibase.h>

#include <QString>

namespace db {

// An online backup through the server's service manager. The backup file is written by
// the server, on the server's side. Detaches when destroyed.
class BackupService
{
public:
    // Backup option bits of the service API.
    static constexpr int kIgnoreLimbo = 0x02;
    static constexpr int kNonTransportable = 0x20;

    BackupService() = default;
    ~BackupService();
    BackupService(const BackupService &) = delete;
    BackupService &operator=(const BackupService &) = delete;

    // An empty server name reaches the service manager of the embedded engine.
    void setServerName(const QString &server) { m_serverName = server; }
    void setDatabaseName(const QString &path) { m_databaseName = path; }
    void setBackupFile(const QString &file) { m_backupFile = file; }
    void setOptions(int options) { m_options = options; }
    void setVerbose(bool on) { m_verbose = on; }
    void setUser(const QString &user) { m_user = user; }
    void setPassword(const QString &password) { m_password = password; }

    // Each step throws db::Error with the server's message.
    void attach();
    void start();
    // The next line of the service's output; false when the output has ended.
    bool nextLine(QString &line);
    void detach();
    bool isAttached() const { return m_handle != 0; }

private:
    QString m_serverName;
    QString m_databaseName;
    QString m_backupFile;
    QString m_user;
    QString m_password;
    int m_options = 0;
    bool m_verbose = false;
    isc_svc_handle m_handle = 0;
};

} // namespace db
