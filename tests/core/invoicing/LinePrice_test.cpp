/*
 * Checks the fallback order of LinePrice::choose. A non-null line price wins; otherwise the
 * company's price is used when there is a price-list row holding one; otherwise the material
 * price; otherwise a null QVariant. A price of 0 counts as set at each level.
 */
#include "core/invoicing/LinePrice.h"

#include <gtest/gtest.h>

using core::invoicing::LinePrice;

namespace {

TEST(LinePriceTest, ALineKeepsItsPriceElseTakesTheCompanysElseTheMaterials)
{
    const QVariant none;
    const struct
    {
        const char *name;
        QVariant line;
        // An empty optional means there is no price-list row, while a null QVariant inside it
        // means a row that has no price.
        std::optional<QVariant> company;
        QVariant material;
        QVariant expected;
    } cases[] = {
        {"line price kept", 7.5, 11.5, 10.0, 7.5},
        {"a price of 0 is a price", 0.0, 11.5, 10.0, 0.0},
        {"company price", none, 11.5, 10.0, 11.5},
        {"company price of 0", none, 0.0, 10.0, 0.0},
        {"no price-list row", none, std::nullopt, 10.0, 10.0},
        {"price-list row without a price", none, none, 10.0, 10.0},
        {"nothing anywhere", none, std::nullopt, none, none},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QVariant chosen = LinePrice::choose(c.line, c.company, c.material);
        // Nullness is compared first because a null QVariant converts to 0.0, which would
        // otherwise pass the "price of 0" cases by accident.
        EXPECT_EQ(chosen.isNull(), c.expected.isNull());
        if (!c.expected.isNull()) {
            EXPECT_DOUBLE_EQ(chosen.toDouble(), c.expected.toDouble());
        }
    }
}

} // namespace
