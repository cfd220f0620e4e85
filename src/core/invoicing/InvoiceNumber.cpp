/*
 * Numbers an invoice by its key when no number was typed, treating null and empty text alike.
 */
#include "core/invoicing/InvoiceNumber.h"

namespace core::invoicing {

QVariant InvoiceNumber::forSaving(const QVariant &typed, qint64 key)
{
    if (typed.isNull() || typed.toString().isEmpty())
        return QString::number(key);
    return typed;
}

} // namespace core::invoicing
