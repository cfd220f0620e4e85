#pragma once

#include "report/DataSource.h"

namespace db {
class DataSet;
}

namespace report {

// "XSorgu" over a database data set: opened when the report first reads it, rows fetched
// as the report moves on.
class DataSetSource : public DataSource
{
public:
    explicit DataSetSource(db::DataSet &dataSet);

    QStringList fieldNames() const override;
    void first() override;
    bool atEnd() const override;
    void next() override;
    QVariant value(int field) const override;

private:
    db::DataSet &m_dataSet;
};

} // namespace report
