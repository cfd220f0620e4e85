/*
 * Renders a prepared report as one self-contained HTML page. Each report page is a fixed-size div,
 * and each item is an absolutely placed div sized in millimetres. Text items become styled HTML
 * text. Rich text, lines, rectangles, pictures, bar codes and check boxes are drawn by PagePainter
 * into PNG images embedded as base64 data URIs, so no image files are needed beside the page. A
 * print stylesheet drops the screen margin and shadow and breaks the page after each report page.
 */
#include "report/HtmlExporter.h"

#include "report/ExportFile.h"
#include "report/PagePainter.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace report {

namespace {

QString mm(double value)
{
    // Always two decimals: 12.5 gives "12.50mm".
    return QString::number(value, 'f', 2) + QStringLiteral("mm");
}

QString colorCss(const QColor &color)
{
    // #rrggbb carries no alpha, so a translucent colour is written as opaque.
    return color.name(QColor::HexRgb);
}

// Pictures, bar codes and check boxes are drawn by the page painter into an image.
QString embeddedImage(const PreparedItem &item)
{
    // At 300 dpi, a 20 x 10 mm item becomes 237 x 119 pixels (236.2 and 118.1 rounded up), and
    // every side gets at least 1 pixel.
    constexpr double kPixelsPerMm = 300 / 25.4;
    QImage image(std::max(1, qCeil(item.rectMm.width() * kPixelsPerMm)),
                 std::max(1, qCeil(item.rectMm.height() * kPixelsPerMm)), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // The resolution is stored in the PNG so its physical size is known: 11.811 pixels per mm
    // becomes 11811 per metre.
    const int dotsPerMeter = qRound(kPixelsPerMm * 1000);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    {
        // The painter lives in its own scope, so it has finished drawing before the image is
        // saved.
        QPainter painter(&image);
        PreparedItem local = item;
        // A copy moved to the origin, so the item is drawn in the image's own coordinates rather
        // than the page's.
        local.rectMm.moveTopLeft(QPointF(0, 0));
        PagePainter::paintItem(painter, local, kPixelsPerMm);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("<img src=\"data:image/png;base64,%1\" style=\"width:100%;height:100%\" alt=\"\">")
        .arg(QString::fromLatin1(png.toBase64()));
}

QString borderCss(const ReportObject &obj)
{
    QString css;
    // One width and colour serve all four sides; only the sides set in frameSides get a border.
    const QString border = QStringLiteral("%1 solid %2").arg(mm(obj.frameWidthMm), colorCss(obj.frameColor));
    if (obj.frameSides & ReportObject::FrameLeft)
        css += QStringLiteral("border-left:%1;").arg(border);
    if (obj.frameSides & ReportObject::FrameTop)
        css += QStringLiteral("border-top:%1;").arg(border);
    if (obj.frameSides & ReportObject::FrameRight)
        css += QStringLiteral("border-right:%1;").arg(border);
    if (obj.frameSides & ReportObject::FrameBottom)
        css += QStringLiteral("border-bottom:%1;").arg(border);
    return css;
}

QString itemHtml(const PreparedItem &item)
{
    const ReportObject &obj = *item.source;
    QString style =
        QStringLiteral("left:%1;top:%2;width:%3;height:%4;")
            .arg(mm(item.rectMm.left()), mm(item.rectMm.top()), mm(item.rectMm.width()), mm(item.rectMm.height()));
    style += borderCss(obj);
    // A gradient needs both colours and runs downward when vertical, rightward otherwise; a fill
    // colour alone becomes a plain background.
    if (obj.fillColor.isValid() && obj.gradientColor.isValid())
        style +=
            QStringLiteral("background:linear-gradient(%1,%2,%3);")
                .arg(obj.gradientDirection == ReportObject::GradientDirection::Vertical ? QStringLiteral("to bottom")
                                                                                        : QStringLiteral("to right"),
                     colorCss(obj.fillColor), colorCss(obj.gradientColor));
    else if (obj.fillColor.isValid())
        style += QStringLiteral("background:%1;").arg(colorCss(obj.fillColor));
    switch (obj.kind) {
    case ReportObject::Kind::Text: {
        style += QStringLiteral("font-family:'%1';font-size:%2pt;color:%3;text-align:%4;")
                     .arg(obj.fontFamily.toHtmlEscaped())
                     .arg(obj.fontSizePt)
                     .arg(colorCss(obj.textColor))
                     .arg(obj.hAlign == ReportObject::HAlign::Left        ? QStringLiteral("left")
                              : obj.hAlign == ReportObject::HAlign::Right ? QStringLiteral("right")
                                                                          : QStringLiteral("center"));
        if (obj.bold)
            style += QStringLiteral("font-weight:bold;");
        if (obj.italic)
            style += QStringLiteral("font-style:italic;");
        if (obj.underline)
            style += QStringLiteral("text-decoration:underline;");
        // Without word wrap, pre keeps runs of spaces and stops the browser from wrapping the
        // line.
        if (!obj.wordWrap)
            style += QStringLiteral("white-space:pre;");
        QString text = item.text.toHtmlEscaped();
        // Escaping happens first, so only the inserted <br> tags are markup.
        text.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
        return QStringLiteral("<div class=\"t\" style=\"%1\">%2</div>\n").arg(style, text);
    }
    case ReportObject::Kind::Gradient: return QStringLiteral("<div class=\"o\" style=\"%1\"></div>\n").arg(style);
    case ReportObject::Kind::RichText:
        // Drawn as the page shows it; the plain text stays for search and reading aloud.
        return QStringLiteral("<div class=\"o\" style=\"%1\" title=\"%2\">%3</div>\n")
            .arg(style, item.text.toHtmlEscaped(), embeddedImage(item));
    // Cross tabs add nothing to the HTML.
    case ReportObject::Kind::CrossTab: return {};
    case ReportObject::Kind::Line:
    case ReportObject::Kind::Rectangle:
    case ReportObject::Kind::Picture:
    case ReportObject::Kind::Barcode:
    case ReportObject::Kind::CheckBox:
        return QStringLiteral("<div class=\"o\" style=\"%1\">%2</div>\n").arg(style, embeddedImage(item));
    }
    // Reached only for a kind value outside the cases above.
    return {};
}

} // namespace

QString HtmlExporter::toHtml(const PreparedReport &report)
{
    // A report without a template gets an empty title.
    const QString title = report.tmpl ? report.tmpl->name.toHtmlEscaped() : QString();
    QString html =
        QStringLiteral(
            "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title>\n<style>\n"
            ".page{position:relative;margin:5mm auto;background:#fff;box-shadow:0 0 2mm #888;overflow:hidden}\n"
            ".t,.o{position:absolute;box-sizing:border-box;overflow:hidden;padding:0.5mm}\n"
            ".o{padding:0}\n@media print{.page{margin:0;box-shadow:none;page-break-after:always}}\n"
            "body{background:#ddd}\n</style></head><body>\n")
            .arg(title);
    for (const PreparedPage &page : report.pages) {
        // Each page div takes its own page's size, so pages of different sizes keep their own
        // dimensions.
        html += QStringLiteral("<div class=\"page\" style=\"width:%1;height:%2\">\n")
                    .arg(mm(page.sizeMm.width()), mm(page.sizeMm.height()));
        for (const PreparedItem &item : page.items)
            html += itemHtml(item);
        html += QStringLiteral("</div>\n");
    }
    return html + QStringLiteral("</body></html>\n");
}

void HtmlExporter::write(const PreparedReport &report, const QString &path)
{
    // Encoded as UTF-8 to match the charset declared in the head.
    ExportFile::write(path, toHtml(report).toUtf8());
}

} // namespace report
