/*
 * Serves rows held in memory through the DataSource cursor; value returns an invalid QVariant past
 * the end or outside the current row.
 */
#include "report/MemoryDataSource.h"

namespace report {

MemoryDataSource::MemoryDataSource(QStringList fieldNames, QList<QVariantList> rows)
    : m_fieldNames(std::move(fieldNames))
    , m_rows(std::move(rows))
{}

QVariant MemoryDataSource::value(int field) const
{
    if (atEnd() || field < 0 || field >= m_rows.at(m_row).size())
        return {};
    return m_rows.at(m_row).at(field);
}

} // namespace report
