/*
 * Reads and writes one column of the data set's current row by index through its DataSet. The
 * typed getters smooth over storage differences: text held as bytes decodes as UTF-8, a timestamp
 * yields its date, and a string yields its UTF-8 bytes.
 */
#include "db/Field.h"

#include "db/DataSet.h"

namespace db {

QString Field::name() const
{
    return m_dataSet->fieldNames().at(m_index);
}

QVariant Field::value() const
{
    return m_dataSet->value(m_index);
}

QString Field::asString() const
{
    const QVariant v = value();
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    return v.toString();
}

QDate Field::asDate() const
{
    const QVariant v = value();
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}

QByteArray Field::asBytes() const
{
    const QVariant v = value();
    return v.typeId() == QMetaType::QString ? v.toString().toUtf8() : v.toByteArray();
}

void Field::setValue(const QVariant &value)
{
    m_dataSet->setValue(m_index, value);
}

} // namespace db
