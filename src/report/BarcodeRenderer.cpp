/*
 * Encodes data with zint into a vector symbol and paints its rectangles, hexagons, circles and
 * strings, scaled into a target rectangle; check runs the same encoding only to report zint's
 * error text. The symbol is held by a unique_ptr whose deleter calls ZBarcode_Delete, so it is
 * released on every return path.
 */
#include "report/BarcodeRenderer.h"

#include <QPainter>

#include <zint.h>

#include <memory>

namespace report {

namespace {

struct SymbolDeleter
{
    void operator()(zint_symbol *symbol) const { ZBarcode_Delete(symbol); }
};
using Symbol = std::unique_ptr<zint_symbol, SymbolDeleter>;

// Returns null and fills error when zint returns ZINT_ERROR or higher; lower results are warnings
// and still give a symbol. The text is passed as UTF-8 bytes in Unicode mode.
Symbol encode(int symbology, const QString &data, bool showText, QString *error)
{
    Symbol symbol(ZBarcode_Create());
    symbol->symbology = symbology;
    symbol->show_hrt = showText ? 1 : 0;
    symbol->input_mode = UNICODE_MODE;
    const QByteArray bytes = data.toUtf8();
    const int result = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char *>(bytes.constData()), static_cast<int>(bytes.size()), 0);
    if (result >= ZINT_ERROR) {
        *error = QString::fromLatin1(symbol->errtxt);
        return nullptr;
    }
    return symbol;
}

} // namespace

QString BarcodeRenderer::check(int symbology, const QString &data)
{
    QString error;
    // The encoded symbol is dropped at once; only the message is kept.
    encode(symbology, data, false, &error);
    return error;
}

void BarcodeRenderer::paint(QPainter &painter, const QRectF &rect, int symbology, const QString &data, bool showText)
{
    if (data.isEmpty() || rect.isEmpty())
        return;
    QString error;
    const Symbol symbol = encode(symbology, data, showText, &error);
    // A failed encoding, or a symbol with no drawable size, shows the error text in red in place
    // of the code.
    if (!symbol || !symbol->vector || symbol->vector->width <= 0 || symbol->vector->height <= 0) {
        painter.save();
        painter.setPen(Qt::red);
        painter.drawText(rect, Qt::AlignCenter | Qt::TextWordWrap, error);
        painter.restore();
        return;
    }
    const zint_vector *vector = symbol->vector;
    // Width and height are scaled separately, so the symbol is stretched to fill the rectangle
    // exactly rather than fitted by aspect ratio.
    const double sx = rect.width() / vector->width;
    const double sy = rect.height() / vector->height;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const zint_vector_rect *r = vector->rectangles; r; r = r->next) {
        if (r->colour == -1 || r->colour == 7)
            painter.drawRect(QRectF(rect.left() + r->x * sx, rect.top() + r->y * sy, r->width * sx, r->height * sy));
    }
    for (const zint_vector_hexagon *h = vector->hexagons; h; h = h->next)
        painter.drawEllipse(QPointF(rect.left() + h->x * sx, rect.top() + h->y * sy), h->diameter * sx / 2,
                            h->diameter * sy / 2);
    for (const zint_vector_circle *c = vector->circles; c; c = c->next) {
        // Each circle carries its own colour: a non-zero colour paints white, zero paints black.
        painter.setBrush(c->colour ? Qt::white : Qt::black);
        painter.drawEllipse(QPointF(rect.left() + c->x * sx, rect.top() + c->y * sy), c->diameter * sx / 2,
                            c->diameter * sy / 2);
    }
    painter.setPen(Qt::black);
    for (const zint_vector_string *s = vector->strings; s; s = s->next) {
        QFont font(QStringLiteral("DejaVu Sans"));
        // The font size follows the vertical scale and is at least one pixel; e.g. fsize 8 with sy
        // 2.5 gives 20 px.
        font.setPixelSize(std::max(1, qRound(s->fsize * sy)));
        painter.setFont(font);
        const QString text = QString::fromUtf8(reinterpret_cast<const char *>(s->text), s->length);
        const double width = (s->width > 0 ? s->width : vector->width) * sx;
        const double x = rect.left() + s->x * sx;
        const double baseline = rect.top() + s->y * sy;
        // The box is centred on the string's x, starts one pixel size above its y, which is taken
        // as the baseline, and is 1.2 pixel sizes tall.
        const QRectF box(x - width / 2, baseline - font.pixelSize(), width, font.pixelSize() * 1.2);
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop, text);
    }
    painter.restore();
}

} // namespace report
