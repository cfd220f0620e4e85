#pragma once

#include <QSizeF>

namespace report {

// Paper and margins in millimetres; new templates start as A4 portrait with 10 mm margins.
struct PageSettings
{
    enum class Orientation { Portrait, Landscape };

    double paperWidthMm = 210.0;
    double paperHeightMm = 297.0;
    Orientation orientation = Orientation::Portrait;
    double leftMarginMm = 10.0;
    double topMarginMm = 10.0;
    double rightMarginMm = 10.0;
    double bottomMarginMm = 10.0;

    // Paper size as it lies on the page, orientation applied.
    QSizeF pageSizeMm() const;
    double bodyWidthMm() const;
    double bodyHeightMm() const;

    bool operator==(const PageSettings &) const = default;
};

} // namespace report
