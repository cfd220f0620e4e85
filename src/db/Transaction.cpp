/*
 * Holds one Firebird transaction handle, started on demand from a parameter list that is turned
 * into a transaction parameter block. Hard commit and rollback emit ending first, so the
 * Statements connected to it close their cursors; the retaining variants keep the handle and emit
 * nothing. Savepoints run as immediate statements through Statement, which starts the transaction
 * when it is not yet running.
 */
#include "db/Transaction.h"

#include "db/Database.h"
#include "db/Error.h"
#include "db/Statement.h"
#include "db/Status.h"

#include <QHash>
#include <QRegularExpression>

namespace db {

namespace {

// The name goes into the statement's text, so only a plain identifier is taken.
QString checkedSavepoint(const QString &name)
{
    // A letter first, then letters, digits, '_' or '$', 63 characters at most. Nothing else can
    // reach the statement text.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
    if (!identifier.match(name).hasMatch())
        throw Error(QStringLiteral("savepoint"), QStringLiteral("Invalid savepoint name \"%1\"").arg(name));
    return name;
}

} // namespace

Transaction::Transaction(Database &database, const QStringList &params, QObject *parent)
    : QObject(parent)
    , m_database(database)
    , m_params(params)
{
    parameterBlock(); // reject a bad parameter list at once, not at the first query
}

Transaction::~Transaction()
{
    // A transaction still open when the object dies is rolled back; any error is ignored, since a
    // destructor must not throw.
    if (m_handle) {
        Status status;
        isc_rollback_transaction(status.vector(), &m_handle);
    }
}

QStringList Transaction::defaultParams()
{
    return {QStringLiteral("write"), QStringLiteral("read_committed"), QStringLiteral("rec_version"),
            QStringLiteral("nowait")};
}

QByteArray Transaction::parameterBlock() const
{
    // Each accepted name maps to one parameter-block tag. An empty list yields a block holding
    // only the version byte.
    static const QHash<QString, char> tags = {
        {QStringLiteral("write"), isc_tpb_write},
        {QStringLiteral("read"), isc_tpb_read},
        {QStringLiteral("read_committed"), isc_tpb_read_committed},
        {QStringLiteral("concurrency"), isc_tpb_concurrency},
        {QStringLiteral("consistency"), isc_tpb_consistency},
        {QStringLiteral("rec_version"), isc_tpb_rec_version},
        {QStringLiteral("no_rec_version"), isc_tpb_no_rec_version},
        {QStringLiteral("wait"), isc_tpb_wait},
        {QStringLiteral("nowait"), isc_tpb_nowait},
    };
    QByteArray block;
    block.append(char(isc_tpb_version3));
    for (const QString &param : m_params) {
        // Names are matched after trimming and lowercasing, so " Write" is accepted. Duplicates
        // and contradictory pairs are passed on as written.
        const auto tag = tags.constFind(param.trimmed().toLower());
        if (tag == tags.constEnd())
            throw Error(QStringLiteral("start transaction"),
                        QStringLiteral("Unknown transaction parameter \"%1\"").arg(param));
        block.append(*tag);
    }
    return block;
}

void Transaction::start()
{
    // Starting an already running transaction does nothing, so ensureStarted and start may both be
    // called freely.
    if (m_handle)
        return;
    if (!m_database.isConnected())
        throw Error(QStringLiteral("start transaction"), QStringLiteral("Database is not connected"));
    const QByteArray block = parameterBlock();
    Status status;
    isc_start_transaction(status.vector(), &m_handle, 1, m_database.handle(), unsigned(block.size()),
                          block.constData());
    // A failed start leaves the handle at 0, so inTransaction() stays false and the next
    // ensureStarted tries again.
    if (status.failed())
        m_handle = 0;
    status.check("start transaction");
}

void Transaction::commit()
{
    if (!m_handle)
        return;
    // Emitted before the handle goes, so statements can still close their cursors on a live
    // transaction.
    emit ending();
    Status status;
    isc_commit_transaction(status.vector(), &m_handle);
    status.check("commit");
}

void Transaction::commitRetaining()
{
    if (!m_handle)
        return;
    Status status;
    // The handle stays valid after a retaining commit, so no ending is emitted and open cursors
    // are left alone.
    isc_commit_retaining(status.vector(), &m_handle);
    status.check("commit retaining");
}

void Transaction::rollback()
{
    if (!m_handle)
        return;
    emit ending();
    Status status;
    isc_rollback_transaction(status.vector(), &m_handle);
    status.check("rollback");
}

void Transaction::rollbackRetaining()
{
    if (!m_handle)
        return;
    Status status;
    isc_rollback_retaining(status.vector(), &m_handle);
    status.check("rollback retaining");
}

void Transaction::savepoint(const QString &name)
{
    // executeImmediate starts the transaction when needed, so a savepoint can be the first thing
    // done in it.
    Statement::executeImmediate(*this, QStringLiteral("SAVEPOINT ") + checkedSavepoint(name));
}

void Transaction::rollbackToSavepoint(const QString &name)
{
    Statement::executeImmediate(*this, QStringLiteral("ROLLBACK TO SAVEPOINT ") + checkedSavepoint(name));
}

void Transaction::releaseSavepoint(const QString &name)
{
    // With ONLY, just this savepoint is released; savepoints set after it stay.
    Statement::executeImmediate(
        *this, QStringLiteral("RELEASE SAVEPOINT ") + checkedSavepoint(name) + QStringLiteral(" ONLY"));
}

} // namespace db
