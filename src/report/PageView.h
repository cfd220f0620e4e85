#pragma once

#include "report/PreparedPage.h"

#include <QImage>
#include <QWidget>

namespace report {

// Shows one prepared page at a zoom factor, with an optional highlighted rectangle (a find hit).
class PageView : public QWidget
{
    Q_OBJECT
public:
    explicit PageView(QWidget *parent = nullptr);

    void setPage(const PreparedPage *page);
    void setZoom(double zoom);
    double zoom() const { return m_zoom; }
    void setHighlight(const QRectF &rectMm);
    QSize sizeHint() const override;
    // Device pixels per millimetre at the current zoom.
    double pixelsPerMm() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const PreparedPage *m_page = nullptr;
    double m_zoom = 1.0;
    QRectF m_highlight;
    QImage m_cache;
};

} // namespace report
