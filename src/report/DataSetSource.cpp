/*
 * Adapts a database data set to DataSource, opening it the first time fieldNames or first is
 * called; the other calls pass straight to the data set.
 */
#include "report/DataSetSource.h"

#include "db/DataSet.h"

namespace report {

DataSetSource::DataSetSource(db::DataSet &dataSet) : m_dataSet(dataSet)
{}

QStringList DataSetSource::fieldNames() const
{
    if (!m_dataSet.isActive())
        m_dataSet.open();
    return m_dataSet.fieldNames();
}

void DataSetSource::first()
{
    if (!m_dataSet.isActive())
        m_dataSet.open();
    m_dataSet.first();
}

bool DataSetSource::atEnd() const
{
    // A data set that was never opened counts as being at its end.
    return !m_dataSet.isActive() || m_dataSet.eof();
}

void DataSetSource::next()
{
    m_dataSet.next();
}

QVariant DataSetSource::value(int field) const
{
    return m_dataSet.value(field);
}

} // namespace report
