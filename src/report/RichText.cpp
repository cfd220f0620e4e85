/*
 * Lays out rich text at a fixed reference resolution and uses that layout to paint, to measure
 * height and to strip markup. paint and heightMm both go through laidOut, so the line breaks that
 * set an object's height are the ones painted on any device.
 */
#include "report/RichText.h"

#include "report/TextMeasurer.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>

#include <memory>

namespace report {

namespace {

// With 25.4 mm to the inch, this turns the reference dots per inch into pixels per millimetre.
constexpr double kReferencePixelsPerMm = TextMeasurer::kReferenceDpi / 25.4;

std::unique_ptr<QTextDocument> laidOut(const ReportObject &obj, const QString &html)
{
    auto document = std::make_unique<QTextDocument>();
    document->documentLayout()->setPaintDevice(const_cast<QImage *>(&TextMeasurer::referenceDevice()));
    // Callers add the padding in millimetres, so the document keeps no margin of its own.
    document->setDocumentMargin(0);
    document->setDefaultFont(TextMeasurer::fontOf(obj));
    document->setHtml(html);
    // The text width is the object's width less padding on both sides. The one-pixel floor keeps
    // the width positive when the padding swallows a narrow object.
    document->setTextWidth(std::max(1.0, (obj.widthMm - 2 * TextMeasurer::kPaddingMm) * kReferencePixelsPerMm));
    return document;
}

} // namespace

void RichText::paint(QPainter &painter, const ReportObject &obj, const QString &html, const QRectF &deviceRect,
                     double pixelsPerMm)
{
    const std::unique_ptr<QTextDocument> document = laidOut(obj, html);
    const double pad = TextMeasurer::kPaddingMm * pixelsPerMm;
    // Maps the reference layout onto the device: at twice the reference pixels per millimetre,
    // every layout coordinate is doubled.
    const double scale = pixelsPerMm / kReferencePixelsPerMm;
    painter.save();
    painter.translate(deviceRect.left() + pad, deviceRect.top() + pad);
    painter.scale(scale, scale);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, obj.textColor);
    document->documentLayout()->draw(&painter, context);
    painter.restore();
}

double RichText::heightMm(const ReportObject &obj, const QString &html)
{
    // Converts the layout height from reference pixels back to millimetres, then adds top and
    // bottom padding.
    return laidOut(obj, html)->size().height() / kReferencePixelsPerMm + 2 * TextMeasurer::kPaddingMm;
}

QString RichText::plainText(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

} // namespace report
