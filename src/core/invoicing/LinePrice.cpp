/*
 * Picks an invoice line's price in order: its own, then the company's, then the material's.
 */
#include "core/invoicing/LinePrice.h"

namespace core::invoicing {

QVariant LinePrice::choose(const QVariant &linePrice, const std::optional<QVariant> &companyPrice,
                           const QVariant &materialPrice)
{
    if (!linePrice.isNull())
        return linePrice;
    // A missing price-list row and a row with a null price both fall through to the material.
    if (companyPrice && !companyPrice->isNull())
        return *companyPrice;
    return materialPrice;
}

} // namespace core::invoicing
