#pragma once

#include "db/Column.h"

#include <ibase.h>

#include <QVariant>

namespace db {

class Transaction;

// Conversions between the client library's value buffers and QVariant.
// A null value is an invalid QVariant, distinct from 0 and "".
namespace codec {

Column describe(const XSQLVAR &var);

// Decodes one non-null fixed or text value. Text is UTF-8 (the connection's UNICODE_FSS);
// CHAR values lose their padding blanks. Blobs are not decoded here: see readBlob.
QVariant decode(const Column &column, const char *data, int textLength);

// Converts a value to the column's own type, so that a field never holds a value its
// column cannot store. Throws db::Error naming the field when the value does not fit.
QVariant convert(const Column &column, const QVariant &value, const QString &fieldName);

QByteArray readBlob(Transaction &transaction, const ISC_QUAD &id);
ISC_QUAD writeBlob(Transaction &transaction, const QByteArray &bytes);

} // namespace codec
} // namespace db
