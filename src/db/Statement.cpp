/*
 * Wraps one statement handle of the Firebird client library. prepare turns ":NAME" parameters into
 * '?' positions, describes the result and parameter areas, and lays out owned buffers that each
 * XSQLDA entry points into. bind copies each QVariant into a per-parameter byte array and rewrites
 * that entry's type, leaving the server to convert to what it declared. execute and
 * executeSingleton either open a cursor that fetch walks or fill the result area in one call;
 * value decodes the current row through codec. Cursors close when the transaction emits ending,
 * and release clears everything before a new prepare and on destruction.
 */
#include "db/Statement.h"

#include "core/sql/ParameterList.h"
#include "db/Database.h"
#include "db/Error.h"
#include "db/Status.h"
#include "db/Transaction.h"
#include "db/ValueCodec.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cstdlib>
#include <cstring>

namespace db {

namespace {

// The length the client call takes, which is the real one: 0 would mean "up to the first
// NUL". A NUL outside a string would still end the statement at the server and drop the
// rest (a WHERE, say), so a text with one is refused here.
unsigned short textLength(const QByteArray &text)
{
    if (const qsizetype nul = text.indexOf('\0'); nul >= 0)
        throw Error(QStringLiteral("prepare"),
                    QStringLiteral("The statement text holds a NUL character at byte %1; the server would end the "
                                   "statement there")
                        .arg(nul));
    // Over 65535 bytes, 0 is passed; the client then reads up to the NUL that QByteArray keeps
    // after its data, and there is no earlier NUL because of the check above.
    return text.size() <= 0xFFFF ? static_cast<unsigned short>(text.size()) : 0;
}

constexpr short kCharsetUnicodeFss = 3;
constexpr short kCharsetOctets = 1;

XSQLDA *allocateArea(int count)
{
    // Always at least one slot, so a statement with no parameters or columns still gets a valid
    // area to describe into.
    const int n = qMax(count, 1);
    auto *area = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(n)));
    area->version = SQLDA_VERSION1;
    area->sqln = short(n);
    return area;
}

Statement::Kind kindFromInfo(int type)
{
    switch (type) {
    case isc_info_sql_stmt_select: return Statement::Kind::Select;
    case isc_info_sql_stmt_select_for_upd: return Statement::Kind::SelectForUpdate;
    case isc_info_sql_stmt_insert: return Statement::Kind::Insert;
    case isc_info_sql_stmt_update: return Statement::Kind::Update;
    case isc_info_sql_stmt_delete: return Statement::Kind::Delete;
    case isc_info_sql_stmt_exec_procedure: return Statement::Kind::ExecProcedure;
    case isc_info_sql_stmt_ddl: return Statement::Kind::Ddl;
    case isc_info_sql_stmt_set_generator: return Statement::Kind::SetGenerator;
    default: return Statement::Kind::Other;
    }
}

// isc_vax_integer reads length bytes as a little-endian integer, the byte order of info buffers.
int readInfoInt(const char *p, int length)
{
    return int(isc_vax_integer(p, short(length)));
}

ISC_DATE encodeDate(const QDate &date)
{
    // Days counted from Julian day 2400001, so that day encodes as 0 and the next day as 1.
    return ISC_DATE(date.toJulianDay() - 2400001);
}
ISC_TIME encodeTime(const QTime &time)
{
    // The server counts time in ten-thousandths of a second: 00:00:01 is 1000 ms, giving 10000.
    return ISC_TIME(time.msecsSinceStartOfDay()) * 10;
}

template<typename T>
QByteArray bytesOf(const T &value)
{
    // A raw copy of the value's bytes in host byte order, which is what the client library reads
    // from sqldata.
    return QByteArray(reinterpret_cast<const char *>(&value), sizeof value);
}

} // namespace

Statement::Statement(Transaction &transaction) : m_transaction(transaction)
{
    // A hard commit or rollback ends any open cursor, so the cursor is closed first and fetch
    // later returns false instead of using a dead cursor.
    m_endingConnection = QObject::connect(&transaction, &Transaction::ending, [this] { closeCursor(); });
}

Statement::Statement(Transaction &transaction, const QString &sql) : Statement(transaction)
{
    prepare(sql);
}

Statement::~Statement()
{
    // Disconnected first, so an ending signal can no longer reach a statement that is being
    // destroyed.
    QObject::disconnect(m_endingConnection);
    release();
}

void Statement::release()
{
    if (m_handle) {
        Status status;
        // DSQL_drop frees the handle itself; the buffers below are only safe to free once no
        // handle points into them.
        isc_dsql_free_statement(status.vector(), &m_handle, DSQL_drop);
        m_handle = 0;
    }
    std::free(m_in);
    std::free(m_out);
    m_in = m_out = nullptr;
    m_columns.clear();
    m_inData.clear();
    m_inNull.clear();
    m_outData.clear();
    m_outNull.clear();
    m_paramNames.clear();
    m_distinctNames.clear();
    m_paramColumns.clear();
    m_cursorOpen = m_singletonReady = false;
}

void Statement::prepare(const QString &sql)
{
    prepare(core::sql::toPositional(sql));
    // The positional overload stored the '?' text, so sql() is set back here to the text as the
    // caller wrote it.
    m_sql = sql;
}

void Statement::prepare(const core::sql::PositionalSql &positional)
{
    // A second prepare on the same object drops the old handle and buffers first, so no XSQLVAR
    // points into freed memory.
    release();
    m_sql = positional.text;
    m_paramNames = positional.names;
    for (const QString &name : m_paramNames) {
        if (!m_distinctNames.contains(name, Qt::CaseInsensitive))
            m_distinctNames << name;
    }
    // Preparing needs a transaction handle, so the transaction is started here if it was not
    // already.
    m_transaction.ensureStarted();

    Status status;
    isc_dsql_allocate_statement(status.vector(), m_transaction.database().handle(), &m_handle);
    status.check("allocate statement");

    // One slot is enough to learn the real column count, since prepare sets sqld even when sqln is
    // smaller; the area is rebuilt below when there are more columns.
    m_out = allocateArea(1);
    m_out->sqln = 1;
    const QByteArray text = positional.text.toUtf8();
    isc_dsql_prepare(status.vector(), m_transaction.handle(), &m_handle, textLength(text), text.constData(),
                     SQL_DIALECT_V6, m_out);
    // A failed prepare frees the fresh handle before throwing, so isPrepared() stays false.
    if (status.failed()) {
        Status freeStatus;
        isc_dsql_free_statement(freeStatus.vector(), &m_handle, DSQL_drop);
        m_handle = 0;
        status.check("prepare");
    }

    const char request[] = {isc_info_sql_stmt_type};
    char info[16] = {};
    isc_dsql_sql_info(status.vector(), &m_handle, sizeof request, request, sizeof info, info);
    status.check("statement info");
    // The reply is the item tag, a two-byte length, then the statement type in that many bytes.
    if (info[0] == isc_info_sql_stmt_type)
        m_kind = kindFromInfo(readInfoInt(info + 3, readInfoInt(info + 1, 2)));

    if (m_out->sqld > m_out->sqln) {
        const short n = m_out->sqld;
        std::free(m_out);
        m_out = allocateArea(n);
        isc_dsql_describe(status.vector(), &m_handle, SQL_DIALECT_V6, m_out);
        status.check("describe");
    }
    // Lay out one buffer for all result values, each aligned for its type.
    const int columns = m_out->sqld;
    std::vector<int> offsets(static_cast<size_t>(columns));
    int size = 0;
    for (int i = 0; i < columns; ++i) {
        XSQLVAR &var = m_out->sqlvar[i];
        m_columns.push_back(codec::describe(var));
        // Each value starts on an 8-byte boundary. INTEGER (4 bytes) then VARCHAR(10) (10 plus a
        // 2-byte length) gives offsets 0 and 8 and a total of 20.
        size = (size + 7) & ~7;
        offsets[size_t(i)] = size;
        size += var.sqllen + ((var.sqltype & ~1) == SQL_VARYING ? 2 : 0);
    }
    m_outData = QByteArray(size + 8, '\0');
    m_outNull.assign(size_t(columns), 0);
    for (int i = 0; i < columns; ++i) {
        XSQLVAR &var = m_out->sqlvar[i];
        var.sqldata = m_outData.data() + offsets[size_t(i)];
        var.sqlind = &m_outNull[size_t(i)];
        // Every column is marked nullable, so the server always writes the indicator in m_outNull
        // that isNull() reads.
        var.sqltype |= 1;
    }

    const int params = int(m_paramNames.size());
    m_in = allocateArea(params);
    // The server describes one entry per '?', and these must line up one to one with the names
    // from the positional text.
    isc_dsql_describe_bind(status.vector(), &m_handle, SQL_DIALECT_V6, m_in);
    status.check("describe parameters");
    if (m_in->sqld != params)
        throw Error(QStringLiteral("prepare"),
                    QStringLiteral("Parameter count mismatch: %1 named, %2 described").arg(params).arg(m_in->sqld));
    for (int i = 0; i < params; ++i)
        m_paramColumns.push_back(codec::describe(m_in->sqlvar[i]));
    m_inData.assign(size_t(params), QByteArray());
    m_inNull.assign(size_t(params), -1);
    // Every parameter starts as NULL, with a buffer and an indicator, so a statement can run
    // before any setParameter.
    for (int i = 0; i < params; ++i)
        bind(i, QVariant());
}

void Statement::executeImmediate(Transaction &transaction, const QString &sql)
{
    transaction.ensureStarted();
    const QByteArray text = sql.toUtf8();
    Status status;
    isc_dsql_execute_immediate(status.vector(), transaction.database().handle(), transaction.handle(), textLength(text),
                               text.constData(), SQL_DIALECT_V6, nullptr);
    status.check("execute");
}

const QStringList &Statement::parameterNames() const
{
    return m_distinctNames;
}

bool Statement::hasParameter(const QString &name) const
{
    return m_paramNames.contains(name, Qt::CaseInsensitive);
}

const Column &Statement::parameterColumn(const QString &name) const
{
    for (int i = 0; i < m_paramNames.size(); ++i) {
        // A name used several times has its first '?' described here; later occurrences may have
        // been described differently.
        if (m_paramNames[i].compare(name, Qt::CaseInsensitive) == 0)
            return m_paramColumns[size_t(i)];
    }
    throw Error(QStringLiteral("parameter"), QStringLiteral("Unknown parameter \"%1\"").arg(name));
}

void Statement::setParameter(const QString &name, const QVariant &value)
{
    bool found = false;
    // Each '?' carrying this name gets the value, so ":ID" used twice is bound twice.
    for (int i = 0; i < m_paramNames.size(); ++i) {
        if (m_paramNames[i].compare(name, Qt::CaseInsensitive) == 0) {
            bind(i, value);
            found = true;
        }
    }
    if (!found)
        throw Error(QStringLiteral("set parameter"), QStringLiteral("Unknown parameter \"%1\"").arg(name));
}

void Statement::clearParameters()
{
    for (int i = 0; i < m_paramNames.size(); ++i)
        bind(i, QVariant());
}

void Statement::bind(int index, const QVariant &value)
{
    XSQLVAR &var = m_in->sqlvar[index];
    QByteArray &data = m_inData[size_t(index)];
    short &null = m_inNull[size_t(index)];
    var.sqlind = &null;

    // NULL keeps the type the server described and only makes sure the buffer is large enough for
    // it, with 2 bytes to spare for a VARCHAR length.
    if (!value.isValid() || value.isNull()) {
        null = -1;
        if (data.size() < var.sqllen + 2)
            data = QByteArray(var.sqllen + 2, '\0');
        var.sqldata = data.data();
        var.sqltype |= 1;
        return;
    }
    null = 0;
    const short declared = short(var.sqltype & ~1);
    short type = 0;
    // A BLOB parameter takes a blob id. The content is written as a new blob in this transaction
    // at bind time, and only its 8-byte id is sent.
    if (declared == SQL_BLOB) {
        const QByteArray bytes =
            value.typeId() == QMetaType::QByteArray ? value.toByteArray() : value.toString().toUtf8();
        data = bytesOf(codec::writeBlob(m_transaction, bytes));
        type = SQL_BLOB;
        var.sqllen = sizeof(ISC_QUAD);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
            data = QByteArray(1, value.toBool() ? 1 : 0);
            type = SQL_BOOLEAN;
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            // Every integer type goes as a 64-bit integer with scale 0; the server converts it to
            // the declared column type.
            data = bytesOf(qint64(value.toLongLong()));
            type = SQL_INT64;
            var.sqlscale = 0;
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            data = bytesOf(value.toDouble());
            type = SQL_DOUBLE;
            var.sqlscale = 0;
            break;
        case QMetaType::QDate:
            data = bytesOf(encodeDate(value.toDate()));
            type = SQL_TYPE_DATE;
            break;
        case QMetaType::QTime:
            data = bytesOf(encodeTime(value.toTime()));
            type = SQL_TYPE_TIME;
            break;
        case QMetaType::QDateTime: {
            const QDateTime stamp = value.toDateTime();
            data = bytesOf(ISC_TIMESTAMP{encodeDate(stamp.date()), encodeTime(stamp.time())});
            type = SQL_TIMESTAMP;
            break;
        }
        case QMetaType::QByteArray:
            // Raw bytes go as CHAR with the OCTETS character set, so the server does not transcode
            // them.
            data = value.toByteArray();
            type = SQL_TEXT;
            var.sqlsubtype = kCharsetOctets;
            break;
        default:
            if (!value.canConvert<QString>())
                throw Error(QStringLiteral("set parameter"),
                            QStringLiteral("Parameter \"%1\": unsupported value type %2")
                                .arg(m_paramNames[index], QString::fromLatin1(value.typeName())));
            // Any other type that converts to a string goes as UTF-8 text tagged UNICODE_FSS, for
            // the server to convert. A type that cannot convert is refused above.
            data = value.toString().toUtf8();
            type = SQL_TEXT;
            var.sqlsubtype = kCharsetUnicodeFss;
            break;
        }
        // sqllen is a short, so a longer value could not be described.
        if (type == SQL_TEXT && data.size() > 32767)
            throw Error(QStringLiteral("set parameter"),
                        QStringLiteral("Parameter \"%1\": text longer than 32767 bytes").arg(m_paramNames[index]));
        var.sqllen = short(data.size());
    }
    // A zero-length value still gets an allocation of its own, so sqldata points into this array
    // rather than anywhere else.
    if (data.isEmpty())
        data.reserve(1);
    // The bound type replaces the described one and is marked nullable, so the indicator set above
    // is read. m_inData keeps the bytes alive until the next bind of this index.
    var.sqltype = short(type | 1);
    var.sqldata = data.data();
}

void Statement::execute()
{
    if (!m_handle)
        throw Error(QStringLiteral("execute"), QStringLiteral("Statement is not prepared"));
    closeCursor();
    m_transaction.ensureStarted();
    Status status;
    // A procedure, or a non-select with result columns (RETURNING), gives at most one row. That
    // row is fetched in the same call rather than through a cursor.
    const bool singleton =
        m_kind == Kind::ExecProcedure || (m_kind != Kind::Select && m_kind != Kind::SelectForUpdate && m_out->sqld > 0);
    if (singleton) {
        isc_dsql_execute2(status.vector(), m_transaction.handle(), &m_handle, SQLDA_VERSION1, m_in,
                          m_out->sqld > 0 ? m_out : nullptr);
        status.check("execute");
        // The row already sits in the result buffers; the flag lets the next fetch() report it
        // once without a server call.
        m_singletonReady = m_out->sqld > 0;
        return;
    }
    isc_dsql_execute(status.vector(), m_transaction.handle(), &m_handle, SQLDA_VERSION1, m_in);
    status.check("execute");
    // Other statements open no cursor, so fetch() on them returns false at once.
    m_cursorOpen = m_kind == Kind::Select || m_kind == Kind::SelectForUpdate;
}

bool Statement::executeSingleton()
{
    if (!m_handle)
        throw Error(QStringLiteral("execute"), QStringLiteral("Statement is not prepared"));
    closeCursor();
    m_transaction.ensureStarted();
    Status status;
    // The result is written straight into the result buffers; no cursor is opened, and fetch()
    // afterwards returns false.
    const ISC_STATUS rc = isc_dsql_execute2(status.vector(), m_transaction.handle(), &m_handle, SQLDA_VERSION1, m_in,
                                            m_out->sqld > 0 ? m_out : nullptr);
    // No row comes back as the end-of-stream status, as from a fetch.
    if (rc == 100 || (status.failed() && status.vector()[1] == isc_stream_eof))
        return false;
    status.check("execute");
    return true;
}

bool Statement::fetch()
{
    // The row from a singleton execute counts as the first and only row.
    if (m_singletonReady) {
        m_singletonReady = false;
        return true;
    }
    if (!m_cursorOpen)
        return false;
    Status status;
    const ISC_STATUS rc = isc_dsql_fetch(status.vector(), &m_handle, SQLDA_VERSION1, m_out);
    // 100 is the end-of-cursor code. Closing here keeps isOpen() false and frees the server
    // cursor, leaving the statement prepared.
    if (rc == 100) {
        closeCursor();
        return false;
    }
    status.check("fetch");
    return true;
}

void Statement::closeCursor()
{
    m_singletonReady = false;
    if (!m_cursorOpen)
        return;
    m_cursorOpen = false;
    Status status;
    // DSQL_close ends only the cursor; the handle stays prepared for another execute.
    isc_dsql_free_statement(status.vector(), &m_handle, DSQL_close);
}

void Statement::close()
{
    closeCursor();
}

int Statement::rowsAffected()
{
    const char request[] = {isc_info_sql_records};
    char info[64] = {};
    Status status;
    isc_dsql_sql_info(status.vector(), &m_handle, sizeof request, request, sizeof info, info);
    status.check("statement info");
    // The reply is the records tag and a two-byte length, then sub-items that each have a tag, a
    // two-byte length and a value.
    if (info[0] != isc_info_sql_records)
        return 0;
    int total = 0;
    const char *p = info + 3;
    // The bound leaves room for a sub-item's tag and length inside the buffer. Select counts are
    // skipped; an insert count of 1 in 4 bytes adds 1 and moves p on by 7.
    while (*p != isc_info_end && p < info + sizeof info - 3) {
        const char item = *p;
        const int length = readInfoInt(p + 1, 2);
        const int count = readInfoInt(p + 3, length);
        if (item == isc_info_req_insert_count || item == isc_info_req_update_count || item == isc_info_req_delete_count)
            total += count;
        p += 3 + length;
    }
    return total;
}

int Statement::columnIndex(const QString &alias) const
{
    // The first matching column wins when two share an alias.
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].alias.compare(alias, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

bool Statement::isNull(int index) const
{
    // A negative indicator means NULL; the server writes it on each fetch.
    return m_outNull[size_t(index)] < 0;
}

QVariant Statement::value(int index)
{
    if (index < 0 || index >= columnCount())
        throw Error(QStringLiteral("read value"), QStringLiteral("Column index %1 out of range").arg(index));
    if (isNull(index))
        return {};
    const XSQLVAR &var = m_out->sqlvar[index];
    const Column &col = m_columns[size_t(index)];
    // A blob column holds only an id; its content is read in this transaction on every call, and
    // text blobs are decoded as UTF-8.
    if (col.type == ColumnType::TextBlob || col.type == ColumnType::BinaryBlob) {
        ISC_QUAD id;
        std::memcpy(&id, var.sqldata, sizeof id);
        const QByteArray bytes = codec::readBlob(m_transaction, id);
        return col.type == ColumnType::TextBlob ? QVariant(QString::fromUtf8(bytes)) : QVariant(bytes);
    }
    // A VARCHAR value starts with its 2-byte actual length, followed by that many bytes.
    if (col.sqlType == SQL_VARYING) {
        qint16 length;
        std::memcpy(&length, var.sqldata, 2);
        return codec::decode(col, var.sqldata + 2, length);
    }
    // Fixed-length types use their whole described length.
    return codec::decode(col, var.sqldata, var.sqllen);
}

QVariant Statement::value(const QString &alias)
{
    const int index = columnIndex(alias);
    if (index < 0)
        throw Error(QStringLiteral("read value"), QStringLiteral("Unknown column \"%1\"").arg(alias));
    return value(index);
}

} // namespace db
