#pragma once

#include "report/Aggregate.h"
#include "report/DisplayFormat.h"

#include <QByteArray>
#include <QColor>
#include <QRectF>
#include <QString>

namespace report {

// One object placed in a band, geometry in millimetres relative to the band's top left.
struct ReportObject
{
    enum class Kind { Text, Line, Rectangle, Picture, Barcode, CheckBox, RichText, Gradient, CrossTab };
    enum class HAlign { Left, Center, Right };
    enum class VAlign { Top, Middle, Bottom };
    enum class GradientDirection { Vertical, Horizontal };
    enum FrameSide { FrameLeft = 1, FrameTop = 2, FrameRight = 4, FrameBottom = 8, FrameAll = 15 };

    Kind kind = Kind::Text;
    QString name;
    double xMm = 0;
    double yMm = 0;
    double widthMm = 30;
    double heightMm = 5;

    // Text: literal text with expressions in [ ]; rich text: the same in HTML; bar code: its
    // data; check box: its condition.
    QString text;
    DisplayFormat displayFormat;

    QString fontFamily = QStringLiteral("DejaVu Sans");
    double fontSizePt = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor textColor = Qt::black;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wordWrap = true;
    // The band grows so that the whole text fits.
    bool stretch = false;

    int frameSides = 0;
    double frameWidthMm = 0.2;
    QColor frameColor = Qt::black;
    QColor fillColor; // invalid: no fill
    // With a fill: the fill runs from fillColor (top or left) to this colour.
    QColor gradientColor;
    GradientDirection gradientDirection = GradientDirection::Vertical;

    // Lines and rectangles.
    double lineWidthMm = 0.3;

    QByteArray picture; // PNG bytes kept in the template
    int barcodeSymbology = 20; // zint's Code 128
    bool barcodeShowText = true;

    // Cross table: the expressions giving a row's and a column's heading and the value
    // aggregated into their cell; one cell's size. It holds the rows read when its band
    // prints: in a summary all of them, in a group footer those of its group.
    QString crossRows;
    QString crossColumns;
    QString crossValue;
    Aggregate::Function crossFunction = Aggregate::Function::Sum;
    double crossCellWidthMm = 25;
    double crossCellHeightMm = 6;

    QRectF rectMm() const { return {xMm, yMm, widthMm, heightMm}; }

    bool operator==(const ReportObject &) const = default;
};

} // namespace report
