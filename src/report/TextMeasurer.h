#pragma once

#include "report/ReportObject.h"

#include <QFont>
#include <QImage>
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
    // The device texts are measured on, fine enough that layout does not depend on the screen.
    static const QImage &referenceDevice();
    static constexpr double kReferenceDpi = 600.0;
    // Space kept between a frame and its text.
    static constexpr double kPaddingMm = 0.5;
};

} // namespace report
