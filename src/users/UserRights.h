#pragma once

#include <QStringList>
#include <QVariant>

namespace db {
class Transaction;
}

namespace users {

// A user's rights are replaced as a whole: the old rows go, one row per chosen key comes.
// All of it or none: a statement that fails takes the user's old rows back, and the
// error goes on to the caller. Nothing is committed here.
class UserRights
{
public:
    static void replaceMenuRights(db::Transaction &transaction, const QVariant &userKey, const QStringList &menuKeys);
    static void replaceReportRights(db::Transaction &transaction, const QVariant &userKey,
                                    const QStringList &reportKeys);
};

} // namespace users
