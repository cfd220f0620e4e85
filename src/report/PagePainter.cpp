/*
 * Draws a prepared page's items onto any QPainter, scaling their millimetre rectangles by one
 * pixels-per-millimetre factor. paint walks the items in list order, so later items cover earlier
 * ones. Bare texts are drawn inline, reusing font and pen between items. Every other item goes
 * through paintItem, which saves the painter state, fills the background, dispatches on the object
 * kind, draws the frame and restores the state.
 */
#include "report/PagePainter.h"

#include "report/BarcodeRenderer.h"
#include "report/RichText.h"
#include "report/TextMeasurer.h"

#include <QImage>
#include <QPainter>

namespace report {

namespace {

QRectF toDevice(const QRectF &mm, double scale)
{
    // At 5 px/mm, a rect (10, 20, 30, 4) mm becomes (50, 100, 150, 20) px.
    return {mm.left() * scale, mm.top() * scale, mm.width() * scale, mm.height() * scale};
}

void paintFrame(QPainter &painter, const ReportObject &obj, const QRectF &r, double scale)
{
    // frameSides is a bit set; zero means no side is drawn and the pen is left untouched.
    if (obj.frameSides == 0)
        return;
    // The pen never gets thinner than half a device pixel: 0.1 mm at 2 px/mm would be 0.2 and is
    // raised to 0.5.
    QPen pen(obj.frameColor, std::max(0.5, obj.frameWidthMm * scale));
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    if (obj.frameSides & ReportObject::FrameLeft)
        painter.drawLine(r.topLeft(), r.bottomLeft());
    if (obj.frameSides & ReportObject::FrameTop)
        painter.drawLine(r.topLeft(), r.topRight());
    if (obj.frameSides & ReportObject::FrameRight)
        painter.drawLine(r.topRight(), r.bottomRight());
    if (obj.frameSides & ReportObject::FrameBottom)
        painter.drawLine(r.bottomLeft(), r.bottomRight());
}

void paintPicture(QPainter &painter, const ReportObject &obj, const QRectF &r)
{
    // The picture bytes are decoded on every paint; data that does not decode draws nothing.
    const QImage image = QImage::fromData(obj.picture);
    if (image.isNull())
        return;
    // The image keeps its aspect ratio and is centred: a 200×100 image in a 100×100 box becomes
    // 100×50, placed 25 px down.
    const QSizeF fitted = QSizeF(image.size()).scaled(r.size(), Qt::KeepAspectRatio);
    const QRectF target(r.left() + (r.width() - fitted.width()) / 2, r.top() + (r.height() - fitted.height()) / 2,
                        fitted.width(), fitted.height());
    painter.drawImage(target, image);
}

// Where the designer shows a cross table: a small grid with the three expressions.
void paintCrossTabPlaceholder(QPainter &painter, const ReportObject &obj, const QRectF &r, double scale)
{
    // The grid is two by two cells of the object's cell size, anchored at the rectangle's top-left
    // whatever the rectangle's size.
    const double w = obj.crossCellWidthMm * scale;
    const double h = obj.crossCellHeightMm * scale;
    painter.setFont(TextMeasurer::fontOf(obj));
    painter.setPen(QPen(obj.frameColor, std::max(0.5, 0.2 * scale)));
    static const char *const kFunctions[] = {"SUM", "COUNT", "MIN", "MAX", "AVG"};
    // crossFunction is used as an index into these names, so they follow the order of its
    // enumerators.
    const QString value =
        QStringLiteral("%1(%2)").arg(QLatin1String(kFunctions[static_cast<int>(obj.crossFunction)]), obj.crossValue);
    // The top-left cell stays empty. Row 0 shows the column expression, column 0 the row
    // expression, and the value sits bottom-right; the header cells get a grey fill.
    const QString texts[2][2] = {{QString(), obj.crossColumns}, {obj.crossRows, value}};
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            const QRectF cell(r.left() + column * w, r.top() + row * h, w, h);
            if (row == 0 || column == 0)
                painter.fillRect(cell, QColor(230, 230, 230));
            painter.drawRect(cell);
            painter.drawText(cell.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, texts[row][column]);
        }
    }
}

void paintCheckBox(QPainter &painter, const PreparedItem &item, const QRectF &r, double scale)
{
    // The box is square, sized by the shorter side, aligned left and centred vertically.
    const double side = std::min(r.width(), r.height());
    const QRectF box(r.left(), r.top() + (r.height() - side) / 2, side, side);
    painter.setPen(QPen(item.source->textColor, std::max(0.5, 0.25 * scale)));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box);
    if (!item.checked)
        return;
    // The cross fills the middle 60% of the box, leaving a 20% margin on each side.
    const QRectF inner = box.adjusted(side * 0.2, side * 0.2, -side * 0.2, -side * 0.2);
    painter.drawLine(inner.topLeft(), inner.bottomRight());
    painter.drawLine(inner.topRight(), inner.bottomLeft());
}

} // namespace

void PagePainter::paint(QPainter &painter, const PreparedPage &page, double pixelsPerMm)
{
    // Plain texts are most of a page: they skip the painter's save and restore, which a PDF
    // writer turns into graphics-state operators, and set font and pen only on a change.
    const ReportObject *lastStyle = nullptr;
    for (const PreparedItem &item : page.items) {
        const ReportObject &obj = *item.source;
        // Text with a fill or a frame takes the full paintItem path; only bare text takes the
        // shortcut.
        const bool plainText = obj.kind == ReportObject::Kind::Text && !obj.fillColor.isValid() && obj.frameSides == 0;
        if (!plainText) {
            paintItem(painter, item, pixelsPerMm);
            // After any other item, the next bare text sets its font and pen afresh.
            lastStyle = nullptr;
            continue;
        }
        // Only the fields that shape the font are compared, so a run of texts in one style costs a
        // single setFont.
        if (!lastStyle || lastStyle->fontFamily != obj.fontFamily || lastStyle->fontSizePt != obj.fontSizePt ||
            lastStyle->bold != obj.bold || lastStyle->italic != obj.italic || lastStyle->underline != obj.underline) {
            painter.setFont(TextMeasurer::fontOf(obj));
        }
        if (!lastStyle || lastStyle->textColor != obj.textColor)
            painter.setPen(obj.textColor);
        lastStyle = &obj;
        const double pad = TextMeasurer::kPaddingMm * pixelsPerMm;
        painter.drawText(toDevice(item.rectMm, pixelsPerMm).adjusted(pad, pad, -pad, -pad),
                         TextMeasurer::alignmentFlags(obj) | Qt::TextDontClip, item.text);
    }
}

void PagePainter::paintItem(QPainter &painter, const PreparedItem &item, double pixelsPerMm)
{
    const ReportObject &obj = *item.source;
    const QRectF r = toDevice(item.rectMm, pixelsPerMm);
    painter.save();
    // Lines take no fill. For the other kinds the background goes down before the content, so the
    // content lies on top.
    if (obj.fillColor.isValid() && obj.kind != ReportObject::Kind::Line)
        painter.fillRect(r, fillBrush(obj.fillColor, obj.gradientColor, obj.gradientDirection, r));
    switch (obj.kind) {
    case ReportObject::Kind::Text: {
        painter.setFont(TextMeasurer::fontOf(obj));
        painter.setPen(obj.textColor);
        const double pad = TextMeasurer::kPaddingMm * pixelsPerMm;
        // Not clipped: a line a hair taller than its box keeps its descenders, and clip
        // paths would make every text a graphics state of its own in PDF.
        painter.drawText(r.adjusted(pad, pad, -pad, -pad), TextMeasurer::alignmentFlags(obj) | Qt::TextDontClip,
                         item.text);
        break;
    }
    case ReportObject::Kind::Line:
        painter.setPen(QPen(obj.frameColor, std::max(0.5, obj.lineWidthMm * pixelsPerMm)));
        painter.drawLine(r.topLeft(), r.bottomRight());
        break;
    case ReportObject::Kind::Rectangle:
        painter.setPen(QPen(obj.frameColor, std::max(0.5, obj.lineWidthMm * pixelsPerMm)));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r);
        break;
    case ReportObject::Kind::Picture: paintPicture(painter, obj, r); break;
    case ReportObject::Kind::Barcode:
        BarcodeRenderer::paint(painter, r, obj.barcodeSymbology, item.text, obj.barcodeShowText);
        break;
    case ReportObject::Kind::CheckBox: paintCheckBox(painter, item, r, pixelsPerMm); break;
    case ReportObject::Kind::RichText: RichText::paint(painter, obj, item.richText, r, pixelsPerMm); break;
    // A gradient object shows only what the fill above painted.
    case ReportObject::Kind::Gradient: break;
    case ReportObject::Kind::CrossTab: paintCrossTabPlaceholder(painter, obj, r, pixelsPerMm); break;
    }
    // The frame is drawn last, so it lies over the fill and the content.
    paintFrame(painter, obj, r, pixelsPerMm);
    painter.restore();
}

QBrush PagePainter::fillBrush(const QColor &from, const QColor &to, ReportObject::GradientDirection direction,
                              const QRectF &r)
{
    if (!to.isValid())
        return from;
    // Vertical runs from top to bottom; any other direction runs from left to right along the top
    // edge.
    const QPointF end = direction == ReportObject::GradientDirection::Vertical ? r.bottomLeft() : r.topRight();
    QLinearGradient gradient(r.topLeft(), end);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    return gradient;
}

} // namespace report
