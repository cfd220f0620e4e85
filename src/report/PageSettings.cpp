/*
 * Derives the page and body sizes from the paper dimensions, margins and orientation.
 */
#include "report/PageSettings.h"

#include <algorithm>

namespace report {

QSizeF PageSettings::pageSizeMm() const
{
    // The order of the stored sides is ignored: 297×210 paper in portrait still gives a 210×297
    // page.
    const double shortSide = std::min(paperWidthMm, paperHeightMm);
    const double longSide = std::max(paperWidthMm, paperHeightMm);
    if (orientation == Orientation::Landscape)
        return {longSide, shortSide};
    return {shortSide, longSide};
}

double PageSettings::bodyWidthMm() const
{
    return pageSizeMm().width() - leftMarginMm - rightMarginMm;
}

double PageSettings::bodyHeightMm() const
{
    return pageSizeMm().height() - topMarginMm - bottomMarginMm;
}

} // namespace report
