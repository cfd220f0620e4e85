/*
 * Builds the fixture templates shared by the report tests. textObject fills a text object's kind,
 * name, millimetre geometry and text; richTemplate moves values off their defaults across page
 * settings, band kinds and object kinds, so a copy that survives storage or encryption unchanged
 * shows those fields are kept; listTemplate is a plain grouped list with totals. Each call builds
 * a fresh value, so a test can compare a result against a second call.
 */
#include "SampleTemplates.h"

#include <QBuffer>
#include <QImage>

namespace report::test {

// Only the members passed in are set; every other member keeps the ReportObject default.
ReportObject textObject(const QString &name, double x, double y, double w, double h, const QString &text)
{
    ReportObject obj;
    obj.kind = ReportObject::Kind::Text;
    obj.name = name;
    obj.xMm = x;
    obj.yMm = y;
    obj.widthMm = w;
    obj.heightMm = h;
    obj.text = text;
    return obj;
}

ReportTemplate richTemplate()
{
    ReportTemplate tmpl;
    // The name holds non-ASCII letters, so an equal round trip shows they survive storage.
    tmpl.name = QStringLiteral("Kantar Fişi");
    tmpl.page.paperWidthMm = 80;
    tmpl.page.paperHeightMm = 150;
    tmpl.page.orientation = PageSettings::Orientation::Landscape;
    tmpl.page.leftMarginMm = 3;

    Band title;
    title.kind = Band::Kind::ReportTitle;
    title.name = QStringLiteral("Title");
    title.heightMm = 12.5;
    // The child is linked by name; this string must match the name given to the Child band built
    // below.
    title.child = QStringLiteral("TitleChild");
    // The heading mixes literal text with a bracketed field; the lines after it move every font,
    // alignment, colour, frame and sizing flag off its default.
    ReportObject heading =
        textObject(QStringLiteral("Heading"), 1, 2, 60, 8, QStringLiteral("Ticket [XSorgu.MAL02_KEY]"));
    heading.bold = true;
    heading.italic = true;
    heading.underline = true;
    heading.fontFamily = QStringLiteral("DejaVu Serif");
    heading.fontSizePt = 14;
    heading.hAlign = ReportObject::HAlign::Center;
    heading.vAlign = ReportObject::VAlign::Middle;
    heading.textColor = QColor(QStringLiteral("#123456"));
    heading.fillColor = QColor(QStringLiteral("#ffeedd"));
    heading.frameSides = ReportObject::FrameAll;
    heading.frameWidthMm = 0.5;
    heading.frameColor = Qt::red;
    heading.wordWrap = false;
    heading.stretch = true;
    title.objects.append(heading);
    ReportObject net = textObject(QStringLiteral("Net"), 1, 10, 20, 4, QStringLiteral("[XSorgu.NET]"));
    // A number format with zero decimals, so the stored decimal count differs from the default.
    net.displayFormat.kind = DisplayFormat::Kind::Number;
    net.displayFormat.decimals = 0;
    title.objects.append(net);
    tmpl.bands.append(title);

    Band child;
    child.kind = Band::Kind::Child;
    child.name = QStringLiteral("TitleChild");
    child.heightMm = 20;
    // Both page-break flags are set on the child band, so each must be read back on its own.
    child.startNewPage = true;
    child.reprintOnNewPage = true;
    ReportObject line;
    line.kind = ReportObject::Kind::Line;
    line.name = QStringLiteral("Rule");
    line.widthMm = 70;
    // A zero height gives a horizontal rule 70 mm long, with a line width separate from any frame
    // width.
    line.heightMm = 0;
    line.lineWidthMm = 0.8;
    child.objects.append(line);
    ReportObject box;
    box.kind = ReportObject::Kind::Rectangle;
    // The rectangle keeps default geometry, so only its kind and name differ from a default
    // object.
    box.name = QStringLiteral("Box");
    child.objects.append(box);
    ReportObject picture;
    picture.kind = ReportObject::Kind::Picture;
    picture.name = QStringLiteral("Logo");
    // A 4 by 3 blue image is encoded as PNG into the object's picture bytes through a QBuffer
    // opened on that array; the buffer closes when it goes out of scope.
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QBuffer buffer(&picture.picture);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    child.objects.append(picture);
    ReportObject barcode;
    barcode.kind = ReportObject::Kind::Barcode;
    barcode.name = QStringLiteral("Code");
    barcode.text = QStringLiteral("[XSorgu.MAL02_KEY]");
    barcode.barcodeSymbology = 58;
    barcode.barcodeShowText = false;
    child.objects.append(barcode);
    ReportObject check;
    check.kind = ReportObject::Kind::CheckBox;
    check.name = QStringLiteral("Printed");
    // The check box text is a comparison expression in brackets, not a literal.
    check.text = QStringLiteral("[XSorgu.MAL02_ISPRINT == 'E']");
    child.objects.append(check);
    tmpl.bands.append(child);

    Band groupHeader;
    groupHeader.kind = Band::Kind::GroupHeader;
    groupHeader.name = QStringLiteral("ByDate");
    // The header breaks on this condition, and the footer below names its header through group.
    groupHeader.condition = QStringLiteral("XSorgu.DAY");
    tmpl.bands.append(groupHeader);
    Band groupFooter;
    groupFooter.kind = Band::Kind::GroupFooter;
    groupFooter.name = QStringLiteral("ByDateEnd");
    groupFooter.group = QStringLiteral("ByDate");
    ReportObject dated = textObject(QStringLiteral("When"), 0, 0, 40, 5, QStringLiteral("[XSorgu.DAY]"));
    dated.displayFormat.kind = DisplayFormat::Kind::DateTime;
    // The date-time format also sets both separators, so all four format members hold non-default
    // values.
    dated.displayFormat.pattern = QStringLiteral("yyyy-MM-dd HH:mm");
    dated.displayFormat.decimalSeparator = QStringLiteral(".");
    dated.displayFormat.thousandSeparator = QStringLiteral(" ");
    groupFooter.objects.append(dated);
    groupFooter.fillColor = QColor(QStringLiteral("#ddeeff"));
    // The band itself gets a fill and a gradient, apart from the Gradient object below with its
    // own colour pair.
    groupFooter.gradientColor = Qt::white;
    groupFooter.gradientDirection = ReportObject::GradientDirection::Horizontal;
    ReportObject rich;
    rich.kind = ReportObject::Kind::RichText;
    rich.name = QStringLiteral("Note");
    // RichText holds HTML markup with a bracketed field between the tags.
    rich.text = QStringLiteral("<b>Net</b> [XSorgu.NET] <i>kg</i>");
    groupFooter.objects.append(rich);
    ReportObject shade;
    shade.kind = ReportObject::Kind::Gradient;
    shade.name = QStringLiteral("Shade");
    shade.fillColor = Qt::yellow;
    shade.gradientColor = Qt::green;
    groupFooter.objects.append(shade);
    ReportObject cross;
    // The cross tab takes row, column and value expressions, averages the values, and sets its own
    // cell size.
    cross.kind = ReportObject::Kind::CrossTab;
    cross.name = QStringLiteral("ByMaterial");
    cross.crossRows = QStringLiteral("XSorgu.MATERIAL");
    cross.crossColumns = QStringLiteral("XSorgu.DAY");
    cross.crossValue = QStringLiteral("XSorgu.NET");
    cross.crossFunction = Aggregate::Function::Avg;
    cross.crossCellWidthMm = 18;
    cross.crossCellHeightMm = 4.5;
    groupFooter.objects.append(cross);
    tmpl.bands.append(groupFooter);
    return tmpl;
}

// A grouped list: a group header opens on the GRP field, a footer naming that header closes it,
// and the footer and summary hold bracketed aggregates beside page variables.
ReportTemplate listTemplate()
{
    ReportTemplate tmpl;
    tmpl.name = QStringLiteral("List");
    Band title;
    title.kind = Band::Kind::ReportTitle;
    title.name = QStringLiteral("Title");
    title.heightMm = 10;
    title.objects.append(textObject(QStringLiteral("TitleText"), 0, 0, 100, 8, QStringLiteral("Weighing list")));
    Band header;
    header.kind = Band::Kind::PageHeader;
    header.name = QStringLiteral("Header");
    header.heightMm = 8;
    header.objects.append(textObject(QStringLiteral("HeaderText"), 0, 0, 100, 6, QStringLiteral("Plate / Net")));
    Band group;
    group.kind = Band::Kind::GroupHeader;
    group.name = QStringLiteral("Group");
    group.heightMm = 8;
    group.condition = QStringLiteral("XSorgu.GRP");
    group.objects.append(textObject(QStringLiteral("GroupText"), 0, 0, 100, 6, QStringLiteral("Group [XSorgu.GRP]")));
    Band data;
    data.kind = Band::Kind::MasterData;
    data.name = QStringLiteral("Data");
    data.heightMm = 6;
    data.objects.append(textObject(QStringLiteral("Plate"), 0, 0, 60, 5, QStringLiteral("[XSorgu.PLATE]")));
    data.objects.append(textObject(QStringLiteral("Net"), 100, 0, 40, 5, QStringLiteral("[XSorgu.NET]")));
    Band groupFooter;
    groupFooter.kind = Band::Kind::GroupFooter;
    groupFooter.name = QStringLiteral("GroupFooter");
    groupFooter.group = QStringLiteral("Group");
    groupFooter.heightMm = 8;
    groupFooter.objects.append(textObject(QStringLiteral("GroupSum"), 0, 0, 120, 6,
                                          QStringLiteral("Group total [SUM(XSorgu.NET)] of [COUNT()]")));
    Band footer;
    footer.kind = Band::Kind::PageFooter;
    footer.name = QStringLiteral("Footer");
    footer.heightMm = 8;
    footer.objects.append(
        textObject(QStringLiteral("PageText"), 0, 0, 100, 6, QStringLiteral("Page [Page] of [TotalPages]")));
    Band summary;
    summary.kind = Band::Kind::ReportSummary;
    summary.name = QStringLiteral("Summary");
    summary.heightMm = 8;
    summary.objects.append(
        textObject(QStringLiteral("Total"), 0, 0, 120, 6, QStringLiteral("Grand total [SUM(XSorgu.NET)]")));
    // The assignment replaces any bands with these seven, in this order.
    tmpl.bands = {title, header, group, data, groupFooter, footer, summary};
    return tmpl;
}

} // namespace report::test
