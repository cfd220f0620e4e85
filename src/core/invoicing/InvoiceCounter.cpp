/*
 * Checks a typed invoice counter against the allowed range and the highest key in use, and writes
 * the statement that sets the key generator to it.
 */
#include "core/invoicing/InvoiceCounter.h"

namespace core::invoicing {

QString CounterDecision::setGeneratorSql() const
{
    return QStringLiteral(" SET GENERATOR INV01_KEY TO ") + QString::number(value);
}

CounterDecision InvoiceCounter::decide(const QString &typed, const QVariant &highestKey)
{
    // A null highest key means there is no invoice, so any number from 0 is allowed.
    const qint64 lowest = highestKey.isNull() ? 0 : highestKey.toLongLong();
    const QString text = typed.trimmed();
    bool number = false;
    const qint64 value = text.toLongLong(&number);
    // For example, "  42 " reads as 42, while "4.2", "-1" or anything above kHighest is refused.
    if (!number || value < 0 || value > kHighest)
        return {CounterDecision::Verdict::NotAWholeNumber, 0,
                QStringLiteral("\"%1\" is not a whole number from 0 to %2.").arg(typed).arg(kHighest)};
    // A value equal to the highest key is accepted: with highest key 100, typing 100 passes and 99
    // is refused.
    if (value < lowest)
        return {CounterDecision::Verdict::BelowHighestKey, value,
                QStringLiteral(" Минимален Брояч = ") + QString::number(lowest)};
    return {CounterDecision::Verdict::Accepted, value, QStringLiteral("Брояч = ") + QString::number(value)};
}

} // namespace core::invoicing
