/*
 * Measures report text on a fixed high-resolution off-screen image, so that heights do not depend
 * on the screen. fontOf and alignmentFlags turn an object's properties into Qt values. heightMm
 * uses both to lay the text out within the object's inner width and converts the pixel height back
 * to millimetres.
 */
#include "report/TextMeasurer.h"

#include <QFontMetricsF>
#include <QImage>

namespace report {

namespace {

constexpr double kMmPerInch = 25.4;

} // namespace

const QImage &TextMeasurer::referenceDevice()
{
    // The image is built once, on first use. At 600 dpi it has qRound(600 / 25.4 * 1000) = 23622
    // dots per metre.
    static const QImage kDevice = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = qRound(kReferenceDpi / kMmPerInch * 1000.0);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return kDevice;
}

QFont TextMeasurer::fontOf(const ReportObject &obj)
{
    QFont font(obj.fontFamily);
    // A size of zero or less falls back to 10 points.
    font.setPointSizeF(obj.fontSizePt > 0 ? obj.fontSizePt : 10);
    font.setBold(obj.bold);
    font.setItalic(obj.italic);
    font.setUnderline(obj.underline);
    return font;
}

int TextMeasurer::alignmentFlags(const ReportObject &obj)
{
    int flags = 0;
    switch (obj.hAlign) {
    case ReportObject::HAlign::Left: flags |= Qt::AlignLeft; break;
    case ReportObject::HAlign::Center: flags |= Qt::AlignHCenter; break;
    case ReportObject::HAlign::Right: flags |= Qt::AlignRight; break;
    }
    switch (obj.vAlign) {
    case ReportObject::VAlign::Top: flags |= Qt::AlignTop; break;
    case ReportObject::VAlign::Middle: flags |= Qt::AlignVCenter; break;
    case ReportObject::VAlign::Bottom: flags |= Qt::AlignBottom; break;
    }
    if (obj.wordWrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

double TextMeasurer::heightMm(const ReportObject &obj, const QString &text)
{
    const QFontMetricsF metrics(fontOf(obj), &referenceDevice());
    const double pxPerMm = kReferenceDpi / kMmPerInch;
    // Padding comes off both sides, and the width is at least 1 px. A 40 mm object gives 39 mm ×
    // about 23.6 px per mm, roughly 921 px.
    const double widthPx = std::max(1.0, (obj.widthMm - 2 * kPaddingMm) * pxPerMm);
    // Vertical alignment is masked out because it does not change the height. The very tall box
    // leaves the height unlimited, and empty text is measured as a space so it still takes one
    // line.
    const QRectF bounds =
        metrics.boundingRect(QRectF(0, 0, widthPx, 1e7), alignmentFlags(obj) & ~Qt::AlignVertical_Mask,
                             text.isEmpty() ? QStringLiteral(" ") : text);
    return bounds.height() / pxPerMm + 2 * kPaddingMm;
}

} // namespace report
