/*
 * Shows one prepared page as a cached image at the current zoom, with a drop shadow and an
 * optional highlight rectangle. Changing the page or the zoom drops the cache and resizes the
 * widget to sizeHint. paintEvent renders again through ImageExporter only when the cache is empty.
 */
#include "report/PageView.h"

#include "report/ImageExporter.h"

#include <QPainter>

namespace report {

namespace {

constexpr int kShadow = 4;

} // namespace

PageView::PageView(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(false);
}

void PageView::setPage(const PreparedPage *page)
{
    m_page = page;
    m_cache = QImage();
    m_highlight = QRectF();
    updateGeometry();
    resize(sizeHint());
    update();
}

void PageView::setZoom(double zoom)
{
    // Zoom is held between 10% and 800%.
    m_zoom = std::clamp(zoom, 0.1, 8.0);
    m_cache = QImage();
    updateGeometry();
    resize(sizeHint());
    update();
}

void PageView::setHighlight(const QRectF &rectMm)
{
    // The cached image is kept; only the overlay changes.
    m_highlight = rectMm;
    update();
}

double PageView::pixelsPerMm() const
{
    return logicalDpiX() * m_zoom / 25.4;
}

QSize PageView::sizeHint() const
{
    if (!m_page)
        return {100, 100};
    // The extra kShadow pixels leave room for the offset grey shadow.
    return {qCeil(m_page->sizeMm.width() * pixelsPerMm()) + kShadow,
            qCeil(m_page->sizeMm.height() * pixelsPerMm()) + kShadow};
}

void PageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().dark());
    if (!m_page)
        return;
    // Rendered at the zoomed resolution so that fonts scale with the page.
    if (m_cache.isNull())
        m_cache = ImageExporter::render(*m_page, logicalDpiX() * m_zoom);
    painter.fillRect(QRect(kShadow, kShadow, m_cache.width(), m_cache.height()), Qt::gray);
    painter.drawImage(0, 0, m_cache);
    if (!m_highlight.isNull()) {
        const double s = pixelsPerMm();
        painter.setPen(QPen(Qt::red, 2));
        painter.setBrush(QColor(255, 255, 0, 80));
        // The highlight is given in page millimetres and is scaled like the page image.
        painter.drawRect(
            QRectF(m_highlight.left() * s, m_highlight.top() * s, m_highlight.width() * s, m_highlight.height() * s));
    }
}

} // namespace report
