/*
 * Replaces all of one user's menu or report rights inside the caller's transaction. A shared
 * helper deletes the user's rows and inserts one row per key, each with a new key from a database
 * generator. This work runs under a savepoint, so a failure leaves the old rows in place.
 */
#include "users/UserRights.h"

#include "db/Statement.h"
#include "db/Transaction.h"

namespace users {

namespace {

const QString kSavepoint = QStringLiteral("VELMOR_USER_RIGHTS");

void replace(db::Transaction &transaction, const QVariant &userKey, const QString &deleteSql, const QString &insertSql,
             const QString &keyParameter, const QStringList &keys)
{
    // Work after this point can be undone on its own, without touching earlier work in the
    // caller's transaction.
    transaction.savepoint(kSavepoint);
    try {
        db::Statement remove(transaction, deleteSql);
        remove.setParameter(QStringLiteral("SYS01_KEY"), userKey);
        remove.execute();
        db::Statement insert(transaction, insertSql);
        // An empty key list leaves the user with no rights rows at all.
        for (const QString &key : keys) {
            insert.setParameter(QStringLiteral("SYS01_KEY"), userKey);
            bool number = false;
            // Keys that parse as whole numbers are bound as numbers and others as text: "42" binds
            // 42, and "A7" binds "A7".
            const qlonglong value = key.toLongLong(&number);
            insert.setParameter(keyParameter, number ? QVariant(value) : QVariant(key));
            insert.execute();
        }
    } catch (...) {
        // Only this helper's delete and inserts are undone before the error goes on to the caller.
        transaction.rollbackToSavepoint(kSavepoint);
        throw;
    }
    transaction.releaseSavepoint(kSavepoint);
}

} // namespace

void UserRights::replaceMenuRights(db::Transaction &transaction, const QVariant &userKey, const QStringList &menuKeys)
{
    replace(transaction, userKey, QStringLiteral("DELETE FROM SYS03_MENUERISIM\nWHERE SYS01_KEY=:SYS01_KEY"),
            QStringLiteral("INSERT INTO SYS03_MENUERISIM (SYS03_KEY,SYS01_KEY,SYS02_KEY)\n"
                           "VALUES (GEN_ID(SQL03_KEY,1),:SYS01_KEY,:SYS02_KEY)"),
            QStringLiteral("SYS02_KEY"), menuKeys);
}

void UserRights::replaceReportRights(db::Transaction &transaction, const QVariant &userKey,
                                     const QStringList &reportKeys)
{
    replace(transaction, userKey, QStringLiteral("DELETE FROM SQL05_FRREPORTSERISIM\nWHERE SYS01_KEY=:SYS01_KEY"),
            QStringLiteral("INSERT INTO SQL05_FRREPORTSERISIM (SQL05_KEY,SYS01_KEY,SQL01_KEY)\n"
                           "VALUES (GEN_ID(SQL05_KEY,1),:SYS01_KEY,:SQL01_KEY)"),
            QStringLiteral("SQL01_KEY"), reportKeys);
}

} // namespace users
