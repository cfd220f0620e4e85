#pragma once

#include <QVariant>

#include <optional>

namespace core::invoicing {

// The price an invoice line takes when its material is chosen.
class LinePrice
{
public:
    // A line that has a price keeps it (0 is a price); otherwise the company's price for
    // the material where its list has one, else the material's own price, which may be
    // empty too. companyPrice: the first price-list row's price, nullopt without a row.
    static QVariant choose(const QVariant &linePrice, const std::optional<QVariant> &companyPrice,
                           const QVariant &materialPrice);
};

} // namespace core::invoicing
