/*
 * Maps the client library's XSQLVAR descriptions and raw value buffers to Column records and
 * QVariant values, and maps values back for storing. describe classifies a column once, and decode
 * then uses that Column to read one non-null fixed or text value. convert checks and coerces a
 * value a caller wants to store so that it matches the column's type. readBlob and writeBlob move
 * blob contents in segments inside a started Transaction. A SQL null is an invalid QVariant and is
 * never passed through decode.
 */
#include "db/ValueCodec.h"

#include "db/Database.h"
#include "db/Error.h"
#include "db/Status.h"
#include "db/Transaction.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

#include <cmath>
#include <cstring>

namespace db::codec {

namespace {

// Classifies a column by its base type after masking off the low bit of sqltype, which is the
// nullable flag. Scaled integers (negative sqlscale) become Numeric whatever their storage width.
// Blob subtype 1 is text and any other subtype is binary.
ColumnType typeOf(const XSQLVAR &var)
{
    const short type = var.sqltype & ~1;
    switch (type) {
    case SQL_TEXT:
    case SQL_VARYING: return ColumnType::Text;
    case SQL_SHORT: return var.sqlscale < 0 ? ColumnType::Numeric : ColumnType::SmallInt;
    case SQL_LONG: return var.sqlscale < 0 ? ColumnType::Numeric : ColumnType::Integer;
    case SQL_INT64: return var.sqlscale < 0 ? ColumnType::Numeric : ColumnType::BigInt;
    case SQL_FLOAT: return ColumnType::Float;
    case SQL_DOUBLE: return ColumnType::Double;
    case SQL_TYPE_DATE: return ColumnType::Date;
    case SQL_TYPE_TIME: return ColumnType::Time;
    case SQL_TIMESTAMP: return ColumnType::Timestamp;
    case SQL_BOOLEAN: return ColumnType::Boolean;
    case SQL_BLOB: return var.sqlsubtype == 1 ? ColumnType::TextBlob : ColumnType::BinaryBlob;
    default: return ColumnType::Unsupported;
    }
}

// Copies sizeof(T) bytes out of the buffer, so the buffer needs no alignment for T.
template<typename T>
T load(const char *data)
{
    T value;
    std::memcpy(&value, data, sizeof value);
    return value;
}

QDate toDate(ISC_DATE date)
{
    // ISC_DATE counts days from 17 November 1858 (Modified Julian Day 0).
    return QDate::fromJulianDay(qint64(date) + 2400001);
}

// Dividing by 10 turns the units into milliseconds, so 360000000 units become 36000000 ms, which
// is 10:00:00. The integer division drops the last tenth of a millisecond.
QTime toTime(ISC_TIME time)
{
    // Units of 1/10000 second since midnight.
    return QTime::fromMSecsSinceStartOfDay(int(time / 10));
}

} // namespace

// The name fields are length-counted, so each is copied with its explicit length. sqlType keeps
// the base type without the nullable bit, and that bit goes to nullable instead.
Column describe(const XSQLVAR &var)
{
    Column column;
    column.name = QString::fromUtf8(var.sqlname, var.sqlname_length);
    column.alias = QString::fromUtf8(var.aliasname, var.aliasname_length);
    column.relation = QString::fromUtf8(var.relname, var.relname_length);
    column.type = typeOf(var);
    column.sqlType = short(var.sqltype & ~1);
    column.scale = var.sqlscale;
    column.subType = var.sqlsubtype;
    column.length = var.sqllen;
    column.nullable = var.sqltype & 1;
    return column;
}

QVariant decode(const Column &column, const char *data, int textLength)
{
    switch (column.type) {
    case ColumnType::Text: {
        // Only CHAR is trimmed of trailing blanks; VARCHAR keeps them. A CHAR(5) holding "ab"
        // arrives as "ab   " with textLength 5 and comes back as "ab".
        int n = textLength;
        if (column.sqlType == SQL_TEXT)
            while (n > 0 && data[n - 1] == ' ')
                --n;
        return QString::fromUtf8(data, n);
    }
    case ColumnType::SmallInt: return int(load<qint16>(data));
    case ColumnType::Integer: return int(load<qint32>(data));
    case ColumnType::BigInt: return qint64(load<qint64>(data));
    // Reads the integer at its storage width and divides by ten to the power of -scale. Raw 12345
    // at scale -2 gives 12345 / 100 = 123.45, returned as a double.
    case ColumnType::Numeric: {
        qint64 raw = 0;
        if (column.sqlType == SQL_SHORT)
            raw = load<qint16>(data);
        else if (column.sqlType == SQL_LONG)
            raw = load<qint32>(data);
        else
            raw = load<qint64>(data);
        return double(raw) / std::pow(10.0, -column.scale);
    }
    case ColumnType::Float: return double(load<float>(data));
    case ColumnType::Double: return load<double>(data);
    case ColumnType::Date: return toDate(load<ISC_DATE>(data));
    case ColumnType::Time: return toTime(load<ISC_TIME>(data));
    // The date and time halves of the stamp are converted separately and then joined.
    case ColumnType::Timestamp: {
        const auto stamp = load<ISC_TIMESTAMP>(data);
        return QDateTime(toDate(stamp.timestamp_date), toTime(stamp.timestamp_time));
    }
    case ColumnType::Boolean: return data[0] != 0;
    // Blob and unsupported columns fall through to an invalid QVariant, the same value that stands
    // for null.
    case ColumnType::TextBlob:
    case ColumnType::BinaryBlob:
    case ColumnType::Unsupported: break;
    }
    return {};
}

// A null or invalid input returns an invalid QVariant, so storing null never fails. Text input is
// trimmed before parsing, while other types go through QVariant's own conversions. Any mismatch
// builds one Error through fail and throws it.
QVariant convert(const Column &column, const QVariant &value, const QString &fieldName)
{
    if (!value.isValid() || value.isNull())
        return {};
    auto fail = [&] {
        return Error(QStringLiteral("set field"),
                     QStringLiteral("Field \"%1\": \"%2\" is not a valid %3 value")
                         .arg(fieldName, value.toString(), columnTypeName(column.type)));
    };
    const bool isText = value.typeId() == QMetaType::QString;
    const QString text = isText ? value.toString().trimmed() : QString();
    bool ok = true;
    switch (column.type) {
    case ColumnType::Text:
    case ColumnType::TextBlob: return value.toString();
    case ColumnType::BinaryBlob:
        return value.typeId() == QMetaType::QByteArray ? value : QVariant(value.toString().toUtf8());
    case ColumnType::SmallInt:
    case ColumnType::Integer: {
        const qint64 n = isText ? text.toLongLong(&ok) : value.toLongLong(&ok);
        // Both integer types are parsed as 64-bit and then range-checked: SmallInt accepts -32768
        // to 32767 and Integer accepts -2147483648 to 2147483647, so "40000" fails for SmallInt. A
        // non-text value must also equal its whole-number conversion, so a double with a fraction
        // is rejected rather than truncated.
        const qint64 limit = column.type == ColumnType::SmallInt ? 32767 : 2147483647;
        if (!ok || n > limit || n < -limit - 1 || (!isText && value.toDouble() != double(n)))
            throw fail();
        return int(n);
    }
    case ColumnType::BigInt: {
        const qint64 n = isText ? text.toLongLong(&ok) : value.toLongLong(&ok);
        if (!ok)
            throw fail();
        return n;
    }
    case ColumnType::Numeric:
    case ColumnType::Float:
    case ColumnType::Double: {
        // Text is parsed in the C locale first, where a point is the decimal separator. Only if
        // that fails or gives a non-finite result is the text tried in the user's default locale.
        // Infinity and NaN are rejected.
        const double d = isText ? QLocale::c().toDouble(text, &ok) : value.toDouble(&ok);
        if (!ok || !std::isfinite(d)) {
            const double local = isText ? QLocale().toDouble(text, &ok) : 0;
            if (!ok || !std::isfinite(local))
                throw fail();
            return local;
        }
        return d;
    }
    case ColumnType::Date: {
        // A QDateTime contributes only its date, and text must be an ISO date such as YYYY-MM-DD.
        const QDate d = value.typeId() == QMetaType::QDateTime ? value.toDateTime().date()
            : isText                                           ? QDate::fromString(text, Qt::ISODate)
                                                               : value.toDate();
        if (!d.isValid())
            throw fail();
        return d;
    }
    case ColumnType::Time: {
        // A QDateTime contributes only its time of day, and text must be an ISO time, with
        // milliseconds optional.
        const QTime t = value.typeId() == QMetaType::QDateTime ? value.toDateTime().time()
            : isText                                           ? QTime::fromString(text, Qt::ISODateWithMs)
                                                               : value.toTime();
        if (!t.isValid())
            throw fail();
        return t;
    }
    case ColumnType::Timestamp: {
        // A plain QDate becomes a timestamp at midnight.
        const QDateTime t = value.typeId() == QMetaType::QDate ? QDateTime(value.toDate(), QTime(0, 0))
            : isText                                           ? QDateTime::fromString(text, Qt::ISODateWithMs)
                                                               : value.toDateTime();
        if (!t.isValid())
            throw fail();
        return t;
    }
    case ColumnType::Boolean:
        // Accepts a Bool as it is, and the texts true or false in any case as well as 1 or 0. Any
        // other non-text value that converts to int counts as true when nonzero. Other text, such
        // as "yes", fails.
        if (value.typeId() == QMetaType::Bool)
            return value;
        if (isText && (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1")))
            return true;
        if (isText && (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || text == QLatin1String("0")))
            return false;
        if (!isText && value.canConvert<int>())
            return value.toInt() != 0;
        throw fail();
    case ColumnType::Unsupported: break;
    }
    throw fail();
}

// Starts the transaction if needed and reads the blob segment by segment into one QByteArray. The
// id is copied because the open call takes a non-const pointer.
QByteArray readBlob(Transaction &transaction, const ISC_QUAD &id)
{
    transaction.ensureStarted();
    Status status;
    isc_blob_handle blob = 0;
    ISC_QUAD blobId = id;
    isc_open_blob2(status.vector(), transaction.database().handle(), transaction.handle(), &blob, &blobId, 0, nullptr);
    status.check("open blob");
    QByteArray bytes;
    char segment[32768];
    for (;;) {
        unsigned short got = 0;
        const ISC_STATUS rc = isc_get_segment(status.vector(), &blob, &got, sizeof segment, segment);
        // isc_segment means the buffer filled before the segment ended, and the rest comes on the
        // next call. In both that case and plain success, the bytes read so far are appended.
        if (rc == 0 || rc == isc_segment) {
            bytes.append(segment, got);
            continue;
        }
        if (rc == isc_segstr_eof)
            break;
        // On any other result the blob is closed under a separate Status, so the read error kept
        // in status is the one that gets checked.
        Status closeStatus;
        isc_close_blob(closeStatus.vector(), &blob);
        status.check("read blob");
    }
    isc_close_blob(status.vector(), &blob);
    status.check("close blob");
    return bytes;
}

// Creates a blob in the started transaction and writes the bytes in pieces of at most 32767, which
// fits the unsigned short length. For example, 70000 bytes go as 32767, 32767 and 4466. Empty
// input writes no segment and still returns the new blob's id.
ISC_QUAD writeBlob(Transaction &transaction, const QByteArray &bytes)
{
    transaction.ensureStarted();
    Status status;
    isc_blob_handle blob = 0;
    ISC_QUAD id{};
    isc_create_blob2(status.vector(), transaction.database().handle(), transaction.handle(), &blob, &id, 0, nullptr);
    status.check("create blob");
    constexpr qsizetype kSegment = 32767;
    for (qsizetype at = 0; at < bytes.size(); at += kSegment) {
        const auto n = static_cast<unsigned short>(qMin(kSegment, bytes.size() - at));
        isc_put_segment(status.vector(), &blob, n, bytes.constData() + at);
        // A failed put cancels the blob under its own Status, so the put's error stays in status
        // for the check that follows.
        if (status.failed()) {
            Status cancelStatus;
            isc_cancel_blob(cancelStatus.vector(), &blob);
            status.check("write blob");
        }
    }
    isc_close_blob(status.vector(), &blob);
    status.check("close blob");
    return id;
}

} // namespace db::codec
