#pragma once

#include "core/sql/ParameterList.h"
#include "db/Column.h"

#include <ibase.h>

#include <QMetaObject>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

namespace db {

class Transaction;

// One prepared SQL statement with named parameters (":NAME"; a name may occur several
// times). Values are QVariants: an invalid QVariant is NULL, distinct from 0 and "".
class Statement
{
public:
    enum class Kind { Select, SelectForUpdate, Insert, Update, Delete, ExecProcedure, Ddl, SetGenerator, Other };

    explicit Statement(Transaction &transaction);
    Statement(Transaction &transaction, const QString &sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    void prepare(const QString &sql);
    // For text already in '?' form, whose other ":NAME" tokens are not parameters (a
    // block's own variables); positional.names names each '?'.
    void prepare(const core::sql::PositionalSql &positional);
    // Runs a statement once, as written: no parameters, no result. For data definition,
    // whose bodies may hold ":NAME" references of their own.
    static void executeImmediate(Transaction &transaction, const QString &sql);
    bool isPrepared() const { return m_handle != 0; }
    QString sql() const { return m_sql; }
    Kind kind() const { return m_kind; }
    Transaction &transaction() { return m_transaction; }

    // Distinct parameter names in order of first occurrence.
    const QStringList &parameterNames() const;
    bool hasParameter(const QString &name) const;
    // What the server expects for the parameter (its first occurrence), as it described it.
    const Column &parameterColumn(const QString &name) const;
    void setParameter(const QString &name, const QVariant &value);
    void clearParameters();

    // Runs the statement in the transaction, starting it when needed. A select opens its
    // cursor; a procedure or a statement with RETURNING has its one row ready for value().
    void execute();
    // Runs a select that yields one row at most and has that row ready for value(), in a
    // single call and without a cursor; false when there is no row. More than one row is
    // the server's error.
    bool executeSingleton();
    // Moves to the next row of an open cursor; false at the end.
    bool fetch();
    void close();
    bool isOpen() const { return m_cursorOpen; }
    int rowsAffected();

    int columnCount() const { return int(m_columns.size()); }
    const Column &column(int index) const { return m_columns[size_t(index)]; }
    // Index of the result column with this alias (case ignored), -1 when there is none.
    int columnIndex(const QString &alias) const;
    QVariant value(int index);
    QVariant value(const QString &alias);
    bool isNull(int index) const;

    // The client library's buffer of a result column, for code that copies rows raw.
    const XSQLVAR &outputVar(int index) const { return m_out->sqlvar[index]; }

private:
    void release();
    void bind(int index, const QVariant &value);
    void closeCursor();

    Transaction &m_transaction;
    isc_stmt_handle m_handle = 0;
    QString m_sql;
    Kind m_kind = Kind::Other;
    QStringList m_paramNames; // one per '?', in order
    QStringList m_distinctNames;
    std::vector<Column> m_paramColumns; // one per '?', as described before any binding
    std::vector<Column> m_columns;
    XSQLDA *m_in = nullptr;
    XSQLDA *m_out = nullptr;
    std::vector<QByteArray> m_inData;
    std::vector<short> m_inNull;
    QByteArray m_outData;
    std::vector<short> m_outNull;
    bool m_cursorOpen = false;
    bool m_singletonReady = false;
    QMetaObject::Connection m_endingConnection;
};

} // namespace db
