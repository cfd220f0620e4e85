/*
 * Accumulates one aggregate row by row: reset clears the running state, add feeds each row's
 * value, and result derives SUM, COUNT, MIN, MAX or AVG from the running sum, count and extreme.
 * functionFromName maps a written function name, in any case, to its Function.
 */
#include "report/Aggregate.h"

namespace report {

Aggregate::Aggregate(Function function, QString argument) : m_function(function), m_argument(std::move(argument))
{}

void Aggregate::reset()
{
    m_sum = 0;
    m_count = 0;
    m_extreme.clear();
}

void Aggregate::add(const QVariant &value)
{
    // COUNT with no argument counts every row, because its argument value is always empty;
    // COUNT(x) falls through and counts only non-null x.
    if (m_argument.isEmpty() && m_function == Function::Count) {
        ++m_count;
        return;
    }
    if (!value.isValid() || value.isNull())
        return;
    ++m_count;
    // The sum is kept for every function, and AVG divides it by the count.
    m_sum += value.toDouble();
    if (m_function == Function::Min || m_function == Function::Max) {
        // The first non-null value always becomes the extreme; a value QVariant cannot order
        // against it leaves it unchanged.
        const bool replace = !m_extreme.isValid() ||
            (m_function == Function::Min ? QVariant::compare(value, m_extreme) == QPartialOrdering::Less
                                         : QVariant::compare(value, m_extreme) == QPartialOrdering::Greater);
        if (replace)
            m_extreme = value;
    }
}

QVariant Aggregate::result() const
{
    switch (m_function) {
    case Function::Sum: return m_sum;
    case Function::Count: return m_count;
    case Function::Min:
    case Function::Max: return m_extreme;
    // An average over no rows is null rather than a division by zero.
    case Function::Avg: return m_count == 0 ? QVariant() : QVariant(m_sum / static_cast<double>(m_count));
    }
    return {};
}

bool Aggregate::functionFromName(const QString &name, Function *function)
{
    static const QList<std::pair<QString, Function>> kNames{
        {QStringLiteral("SUM"), Function::Sum}, {QStringLiteral("COUNT"), Function::Count},
        {QStringLiteral("MIN"), Function::Min}, {QStringLiteral("MAX"), Function::Max},
        {QStringLiteral("AVG"), Function::Avg},
    };
    for (const auto &[n, f] : kNames) {
        if (name.compare(n, Qt::CaseInsensitive) == 0) {
            *function = f;
            return true;
        }
    }
    return false;
}

} // namespace report
