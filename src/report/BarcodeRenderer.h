#pragma once

#include <QRectF>
#include <QString>

class QPainter;

namespace report {

// Draws a bar code through zint's vector output, so it stays sharp in PDF and print.
class BarcodeRenderer
{
public:
    // `symbology` is zint's number (20 = Code 128, 58 = QR). An empty text draws nothing;
    // data the symbology cannot encode draws zint's message in the box instead.
    static void paint(QPainter &painter, const QRectF &rect, int symbology, const QString &data, bool showText);
    // Empty when the data can be encoded, otherwise zint's reason.
    static QString check(int symbology, const QString &data);
};

} // namespace report
