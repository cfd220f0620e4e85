/*
 * Declares a DataSource over a fixed list of rows whose cursor is a plain row index.
 */
#pragma once

#include "report/DataSource.h"

#include <QList>

namespace report {

class MemoryDataSource : public DataSource
{
public:
    MemoryDataSource(QStringList fieldNames, QList<QVariantList> rows);

    QStringList fieldNames() const override { return m_fieldNames; }
    void first() override { m_row = 0; }
    bool atEnd() const override { return m_row >= m_rows.size(); }
    void next() override { ++m_row; }
    QVariant value(int field) const override;

private:
    QStringList m_fieldNames;
    QList<QVariantList> m_rows;
    // Starts at 0, so rows can be read before first(). Moving past the last row makes atEnd true.
    qsizetype m_row = 0;
};

} // namespace report
