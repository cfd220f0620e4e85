#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace db {

class Transaction;

struct ColumnInfo
{
    QString name;
    QString type; // as written in DDL: "INTEGER", "VARCHAR(100)", "BLOB SUB_TYPE TEXT", ...
    bool nullable = true;
    bool computed = false;
};

// The user tables and views of the database and their columns, read from the system tables.
class Metadata
{
public:
    explicit Metadata(Transaction &transaction) : m_transaction(transaction) {}

    QStringList tables(bool includeViews = true) const;
    QList<ColumnInfo> columns(const QString &relation) const;
    QStringList generators() const;
    QStringList procedures() const;

private:
    QStringList names(const QString &sql) const;

    Transaction &m_transaction;
};

} // namespace db
