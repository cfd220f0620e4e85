#pragma once

#include <QString>
#include <QVariant>

namespace core::invoicing {

// What the counter window does with a typed counter: set the key generator to the number,
// refuse it for being below the highest key in use, or refuse it for not being a whole
// number the next key can follow.
struct CounterDecision
{
    enum class Verdict { Accepted, BelowHighestKey, NotAWholeNumber };

    Verdict verdict = Verdict::NotAWholeNumber;
    qint64 value = 0;
    // What the operator is told: the new counter, the lowest one allowed, or why the text
    // was no number.
    QString message;

    // Built from the number read, never from the typed text.
    QString setGeneratorSql() const;
};

// The invoice counter is the generator that draws invoice keys, and each new invoice takes
// the next value: it may not go back below a key in use, nor so high that the next key
// no longer fits the key column.
class InvoiceCounter
{
public:
    static constexpr qint64 kHighest = 2147483646;

    // highestKey: the largest key in use, null when there is no invoice.
    static CounterDecision decide(const QString &typed, const QVariant &highestKey);
};

} // namespace core::invoicing
