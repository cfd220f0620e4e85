#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

namespace db {

class DataSet;

// One field of a data set's current row, with typed access. A null value reads as 0,
// "" or an invalid date through the typed getters; isNull() tells it apart.
class Field
{
public:
    Field(DataSet &dataSet, int index) : m_dataSet(&dataSet), m_index(index) {}

    QString name() const;
    QVariant value() const;
    bool isNull() const { return !value().isValid(); }
    QString asString() const;
    int asInt() const { return value().toInt(); }
    qint64 asInt64() const { return value().toLongLong(); }
    double asDouble() const { return value().toDouble(); }
    bool asBool() const { return value().toBool(); }
    QDate asDate() const;
    QTime asTime() const { return value().toTime(); }
    QDateTime asDateTime() const { return value().toDateTime(); }
    QByteArray asBytes() const;

    void setValue(const QVariant &value);
    void clear() { setValue(QVariant()); }
    Field &operator=(const QVariant &value)
    {
        setValue(value);
        return *this;
    }

private:
    DataSet *m_dataSet;
    int m_index;
};

} // namespace db
