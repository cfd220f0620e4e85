#pragma once

#include <QStringList>
#include <QVariant>

namespace report {

// The rows a report runs over, read forward once: the data set "XSorgu".
class DataSource
{
public:
    virtual ~DataSource() = default;

    virtual QStringList fieldNames() const = 0;
    virtual void first() = 0;
    virtual bool atEnd() const = 0;
    virtual void next() = 0;
    // Null stays distinct from 0 and empty text.
    virtual QVariant value(int field) const = 0;
};

} // namespace report
