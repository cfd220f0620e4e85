#pragma once

#include <QString>
#include <QVariant>

namespace report {

// One SUM/COUNT/MIN/MAX/AVG written in a band, accumulated over the rows it covers.
class Aggregate
{
public:
    enum class Function { Sum, Count, Min, Max, Avg };

    Aggregate(Function function, QString argument);

    Function function() const { return m_function; }
    // The expression evaluated on every row; empty for COUNT().
    const QString &argument() const { return m_argument; }

    void reset();
    // Nulls are skipped, as SQL does.
    void add(const QVariant &value);
    QVariant result() const;

    static bool functionFromName(const QString &name, Function *function);

private:
    Function m_function;
    QString m_argument;
    double m_sum = 0;
    qint64 m_count = 0;
    QVariant m_extreme;
};

} // namespace report
