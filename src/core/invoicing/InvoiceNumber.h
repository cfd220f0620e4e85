#pragma once

#include <QVariant>

namespace core::invoicing {

// An invoice saved without a number is numbered by its key; a typed number stays.
class InvoiceNumber
{
public:
    static QVariant forSaving(const QVariant &typed, qint64 key);
};

} // namespace core::invoicing
