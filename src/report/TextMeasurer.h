#pragma once

#include "report/ReportObject.h"

#include <QFont>
#include <QString>

namespace report {

// Fonts and text extents of text objects, the same for layout, painting and export.
class TextMeasurer
{
public:
    static QFont fontOf(const ReportObject &obj);
    static int alignmentFlags(const ReportObject &obj);
    // Height in millimetres the text needs at the object's width, inner padding included.
    static double heightMm(const ReportObject &obj, const QString &text);
    // Space kept between a frame and its text.
    static constexpr double kPaddingMm = 0.5;
};

} // namespace report
