/*
 * Draws the five field-type icons in code as 18-pixel tiles, each a coloured rounded square with a
 * white sign, and hands them with their type letters to an image column. make's list and applyTo's
 * letter table are in the same order and are read side by side by index.
 */
#include "widgets/FieldTypeImages.h"

#include "widgets/grid/GridColumn.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>
#include <iterator>

namespace widgets {

namespace {

constexpr int kSize = FieldTypeImages::kSize;

// A tile of the type's colour with a white sign drawn on it.
QIcon tile(const QColor &colour, const std::function<void(QPainter &)> &sign)
{
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(colour.darker(130));
    painter.setBrush(colour);
    // The half-pixel inset puts the one-pixel border on whole pixels, so antialiasing does not
    // blur it.
    painter.drawRoundedRect(QRectF(0.5, 0.5, kSize - 1, kSize - 1), 3, 3);
    // Each sign is drawn with this white round-capped pen and no fill.
    painter.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    sign(painter);
    painter.end();
    return QIcon(pixmap);
}

void text(QPainter &painter, const QString &letters)
{
    QFont font = painter.font();
    font.setPixelSize(10);
    font.setBold(true);
    painter.setFont(font);
    // The letters are 10-pixel bold and centred in the whole tile.
    painter.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, letters);
}

} // namespace

QList<QIcon> FieldTypeImages::make()
{
    return {
        tile(QColor(0x2e, 0x7d, 0x32), [](QPainter &p) { text(p, QStringLiteral("Ab")); }),
        tile(QColor(0x15, 0x65, 0xc0), [](QPainter &p) { text(p, QStringLiteral("12")); }),
        tile(QColor(0xc6, 0x28, 0x28),
             [](QPainter &p) {
                 // A calendar leaf: frame, binding line, two rows of days.
                 p.drawRect(QRectF(4, 4.5, 10, 9));
                 p.drawLine(QPointF(4, 7.5), QPointF(14, 7.5));
                 // Two rows of three two-pixel day marks sit below the binding line, at x 5, 8 and
                 // 11.
                 for (int y : {9, 11})
                     for (int x : {6, 9, 12})
                         p.fillRect(QRect(x - 1, y, 2, 1), Qt::white);
             }),
        tile(QColor(0x61, 0x61, 0x61), [](QPainter &p) { text(p, QStringLiteral("…")); }),
        tile(QColor(0xef, 0x6c, 0x00),
             [](QPainter &p) {
                 // A clock face at ten past.
                 p.drawEllipse(QPointF(9, 9), 5.5, 5.5);
                 p.drawLine(QPointF(9, 9), QPointF(9, 5.5));
                 p.drawLine(QPointF(9, 9), QPointF(11.5, 10.5));
             }),
    };
}

void FieldTypeImages::applyTo(GridColumn &column, Descriptions descriptions)
{
    const QList<QIcon> icons = make();
    // In the order of the icons.
    const char *const types[][2] = {{"A", "Text"}, {"N", "Number"}, {"D", "Date"}, {"O", "Other"}, {"T", "Time"}};
    QList<GridColumn::ImageItem> items;
    // The loop counts the letter table, and at(image) needs make to return at least that many
    // icons.
    for (int image = 0; image < int(std::size(types)); ++image) {
        items.append({QString::fromLatin1(types[image][0]), icons.at(image),
                      descriptions == Descriptions::Shown ? QString::fromLatin1(types[image][1]) : QString()});
    }
    column.setImageItems(items);
}

} // namespace widgets
