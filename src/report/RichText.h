#pragma once

#include "report/ReportObject.h"

#include <QPainter>
#include <QString>

namespace report {

// Formatted text of a rich text object (the HTML subset Qt's text documents know), laid
// out at the reference resolution so that preview, print and export break lines alike.
class RichText
{
public:
    static void paint(QPainter &painter, const ReportObject &obj, const QString &html, const QRectF &deviceRect,
                      double pixelsPerMm);
    // Height in millimetres at the object's width, inner padding included.
    static double heightMm(const ReportObject &obj, const QString &html);
    static QString plainText(const QString &html);
};

} // namespace report
