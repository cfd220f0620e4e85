#pragma once

#include <ibase.h>

#include <QObject>
#include <QStringList>

namespace db {

class Database;

// A transaction with a fixed parameter list, started on demand by the first statement
// that needs it. Windows keep it open and end their work with commitRetaining().
class Transaction : public QObject
{
    Q_OBJECT
public:
    // Parameters: "write" or "read", "read_committed", "concurrency" or "consistency",
    // "rec_version" or "no_rec_version", "wait" or "nowait".
    explicit Transaction(Database &database, const QStringList &params = defaultParams(), QObject *parent = nullptr);
    ~Transaction() override;

    static QStringList defaultParams();

    Database &database() { return m_database; }
    bool inTransaction() const { return m_handle != 0; }
    void start();
    void ensureStarted()
    {
        if (!m_handle)
            start();
    }
    void commit();
    void commitRetaining();
    void rollback();
    void rollbackRetaining();

    // Savepoints inside the running transaction (started if needed), for work that must
    // be whole, such as a delete followed by inserts. Names are plain identifiers.
    void savepoint(const QString &name);
    void rollbackToSavepoint(const QString &name);
    void releaseSavepoint(const QString &name);

    isc_tr_handle *handle() { return &m_handle; }

signals:
    // Emitted before a hard commit or rollback, so that statements close their cursors.
    void ending();

private:
    QByteArray parameterBlock() const;

    Database &m_database;
    QStringList m_params;
    isc_tr_handle m_handle = 0;
};

} // namespace db
