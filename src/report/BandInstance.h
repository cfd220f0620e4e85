#pragma once

#include "report/Band.h"
#include "report/PreparedItem.h"

#include <QList>
#include <QVariantList>

namespace report {

// One printing of a band: its evaluated objects relative to the band, its final height, and
// what is needed to finish texts that depend on the page (row, aggregate values).
struct BandInstance
{
    const Band *band = nullptr;
    double heightMm = 0;
    QList<PreparedItem> items;
    // Indexes into items of texts that use Page or TotalPages.
    QList<int> pageDependent;
    QVariantList row;
    QVariantList aggregateValues;
    // Arguments of the page header's and footer's aggregates, evaluated on this data row.
    QList<QVariantList> pageAggregateArguments;
    int groupLevel = -1;
};

} // namespace report
