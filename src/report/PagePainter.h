#pragma once

#include "report/PreparedPage.h"

#include <QBrush>

class QPainter;

namespace report {

// Paints a prepared page in device pixels; fonts follow the device's resolution, so the
// same code serves PDF, printer, images and the preview.
class PagePainter
{
public:
    static void paint(QPainter &painter, const PreparedPage &page, double pixelsPerMm);
    static void paintItem(QPainter &painter, const PreparedItem &item, double pixelsPerMm);
    // A plain fill, or a two-colour gradient across the rectangle when `to` is valid.
    static QBrush fillBrush(const QColor &from, const QColor &to, ReportObject::GradientDirection direction,
                            const QRectF &r);
};

} // namespace report
