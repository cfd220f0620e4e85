#include "report/DesignCanvas.h"

#include "report/PagePainter.h"

#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace report {

namespace {

constexpr double kHandlePx = 7;

QString bandLabel(const Band &band)
{
    static const char *const kKinds[] = {"Report title", "Page header", "Group header",   "Master data",
                                         "Group footer", "Page footer", "Report summary", "Child"};
    QString label = QStringLiteral("%1: %2").arg(QString::fromLatin1(kKinds[static_cast<int>(band.kind)]), band.name);
    if (band.kind == Band::Kind::GroupHeader)
        label += QStringLiteral("  [%1]").arg(band.condition);
    if (band.kind == Band::Kind::MasterData)
        label += QStringLiteral("  (XSorgu)");
    return label;
}

// What the designer shows in place of data that only exists when the report runs.
QString sampleBarcode(const ReportObject &obj)
{
    return obj.text.contains(QLatin1Char('[')) ? QStringLiteral("123456") : obj.text;
}

} // namespace

DesignCanvas::DesignCanvas(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    setMouseTracking(true);
}

void DesignCanvas::setTemplate(ReportTemplate *tmpl)
{
    m_tmpl = tmpl;
    m_band = -1;
    m_object = -1;
    refresh();
    Q_EMIT selectionChanged();
}

void DesignCanvas::refresh()
{
    if (m_tmpl) {
        if (m_band >= m_tmpl->bands.size())
            m_band = -1;
        if (m_band < 0 || m_object >= m_tmpl->bands.at(m_band).objects.size())
            m_object = -1;
    }
    updateGeometry();
    resize(sizeHint());
    update();
}

void DesignCanvas::select(int band, int object)
{
    if (band == m_band && object == m_object)
        return;
    m_band = band;
    m_object = object;
    update();
    Q_EMIT selectionChanged();
}

double DesignCanvas::pixelsPerMm() const
{
    return logicalDpiX() / 25.4;
}

double DesignCanvas::bandTop(int band) const
{
    double y = kStripPx;
    for (int i = 0; i < band; ++i)
        y += m_tmpl->bands.at(i).heightMm * pixelsPerMm() + kStripPx;
    return y;
}

QRectF DesignCanvas::bandRect(int band) const
{
    const double ppm = pixelsPerMm();
    return {0, bandTop(band), m_tmpl->page.pageSizeMm().width() * ppm, m_tmpl->bands.at(band).heightMm * ppm};
}

QRectF DesignCanvas::objectRect(int band, int object) const
{
    const double ppm = pixelsPerMm();
    const QRectF r = m_tmpl->bands.at(band).objects.at(object).rectMm();
    return {(m_tmpl->page.leftMarginMm + r.left()) * ppm, bandTop(band) + r.top() * ppm, r.width() * ppm,
            r.height() * ppm};
}

QSize DesignCanvas::sizeHint() const
{
    if (!m_tmpl)
        return {200, 200};
    const int bands = static_cast<int>(m_tmpl->bands.size());
    return {qCeil(m_tmpl->page.pageSizeMm().width() * pixelsPerMm()) + 1, qCeil(bandTop(bands)) + 40};
}

int DesignCanvas::bandAt(const QPointF &pos) const
{
    for (int i = 0; i < m_tmpl->bands.size(); ++i) {
        const QRectF area = bandRect(i).adjusted(0, -kStripPx, 0, 0);
        if (area.contains(pos))
            return i;
    }
    return -1;
}

int DesignCanvas::objectAt(int band, const QPointF &pos) const
{
    for (int i = static_cast<int>(m_tmpl->bands.at(band).objects.size()) - 1; i >= 0; --i) {
        if (objectRect(band, i).adjusted(-2, -2, 2, 2).contains(pos))
            return i;
    }
    return -1;
}

QRectF DesignCanvas::handleRect() const
{
    if (m_band < 0 || m_object < 0)
        return {};
    const QRectF r = objectRect(m_band, m_object);
    return {r.right() - kHandlePx / 2, r.bottom() - kHandlePx / 2, kHandlePx, kHandlePx};
}

ReportObject *DesignCanvas::selected()
{
    if (!m_tmpl || m_band < 0 || m_object < 0)
        return nullptr;
    return &m_tmpl->bands[m_band].objects[m_object];
}

double DesignCanvas::snap(double mm)
{
    return std::round(mm / kSnapMm) * kSnapMm;
}

void DesignCanvas::edit(const QString &label, const std::function<void(ReportTemplate &)> &change,
                        const QString &mergeKey)
{
    const ReportTemplate before = *m_tmpl;
    change(*m_tmpl);
    if (*m_tmpl == before)
        return;
    refresh();
    Q_EMIT editFinished(label, before, mergeKey);
}

void DesignCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().dark());
    if (!m_tmpl)
        return;
    const double ppm = pixelsPerMm();
    const double width = m_tmpl->page.pageSizeMm().width() * ppm;
    const double left = m_tmpl->page.leftMarginMm * ppm;
    const double right = width - m_tmpl->page.rightMarginMm * ppm;
    for (int b = 0; b < m_tmpl->bands.size(); ++b) {
        const Band &band = m_tmpl->bands.at(b);
        const QRectF area = bandRect(b);
        const QRectF strip(0, area.top() - kStripPx, width, kStripPx);
        painter.fillRect(strip, b == m_band && m_object < 0 ? QColor(255, 210, 120) : QColor(220, 225, 235));
        painter.setPen(Qt::black);
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
        painter.drawText(strip.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, bandLabel(band));
        painter.fillRect(area, Qt::white);
        if (band.fillColor.isValid()) {
            const QRectF body(left, area.top(), right - left, area.height());
            painter.fillRect(body,
                             PagePainter::fillBrush(band.fillColor, band.gradientColor, band.gradientDirection, body));
        }
        // A line every millimetre would be a grey wash at screen size: dots per mm, lines per 5 mm.
        painter.setPen(QColor(235, 235, 235));
        for (double x = left; x <= right; x += 5 * ppm)
            painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        for (double y = area.top(); y <= area.bottom(); y += 5 * ppm)
            painter.drawLine(QPointF(left, y), QPointF(right, y));
        painter.setPen(QPen(QColor(170, 170, 220), 1, Qt::DashLine));
        painter.drawLine(QPointF(left, area.top()), QPointF(left, area.bottom()));
        painter.drawLine(QPointF(right, area.top()), QPointF(right, area.bottom()));
        for (int o = 0; o < band.objects.size(); ++o) {
            const ReportObject &obj = band.objects.at(o);
            PreparedItem item;
            item.source = &obj;
            item.rectMm =
                QRectF(m_tmpl->page.leftMarginMm + obj.xMm, area.top() / ppm + obj.yMm, obj.widthMm, obj.heightMm);
            item.text = obj.kind == ReportObject::Kind::Barcode ? sampleBarcode(obj) : obj.text;
            if (obj.kind == ReportObject::Kind::RichText)
                item.richText = obj.text;
            PagePainter::paintItem(painter, item, ppm);
            if (obj.frameSides == 0 && obj.kind != ReportObject::Kind::Line) {
                painter.setPen(QPen(QColor(190, 190, 190), 1, Qt::DotLine));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(objectRect(b, o));
            }
        }
    }
    if (m_band >= 0 && m_object >= 0) {
        painter.setPen(QPen(QColor(0, 90, 200), 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(objectRect(m_band, m_object));
        painter.fillRect(handleRect(), QColor(0, 90, 200));
    }
}

void DesignCanvas::mousePressEvent(QMouseEvent *event)
{
    if (!m_tmpl || event->button() != Qt::LeftButton)
        return;
    setFocus();
    const QPointF pos = event->position();
    m_drag = Drag::None;
    m_dragged = false;
    if (selected() && handleRect().adjusted(-2, -2, 2, 2).contains(pos)) {
        m_drag = Drag::Resize;
    } else {
        const int band = bandAt(pos);
        const int object = band >= 0 ? objectAt(band, pos) : -1;
        select(band, object);
        if (object >= 0)
            m_drag = Drag::Move;
    }
    if (ReportObject *obj = selected()) {
        m_pressPos = pos;
        m_pressRectMm = obj->rectMm();
        m_beforeDrag = *m_tmpl;
    }
}

void DesignCanvas::mouseMoveEvent(QMouseEvent *event)
{
    ReportObject *obj = selected();
    if (m_drag == Drag::None || !obj) {
        setCursor(selected() && handleRect().contains(event->position()) ? Qt::SizeFDiagCursor : Qt::ArrowCursor);
        return;
    }
    const QPointF deltaMm = (event->position() - m_pressPos) / pixelsPerMm();
    if (m_drag == Drag::Move) {
        obj->xMm = std::max(0.0, snap(m_pressRectMm.left() + deltaMm.x()));
        obj->yMm = std::max(0.0, snap(m_pressRectMm.top() + deltaMm.y()));
    } else {
        obj->widthMm = std::max(kSnapMm, snap(m_pressRectMm.width() + deltaMm.x()));
        obj->heightMm =
            std::max(obj->kind == ReportObject::Kind::Line ? 0.0 : kSnapMm, snap(m_pressRectMm.height() + deltaMm.y()));
    }
    m_dragged = true;
    update();
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent *)
{
    const Drag drag = m_drag;
    m_drag = Drag::None;
    if (drag == Drag::None || !m_dragged || *m_tmpl == m_beforeDrag)
        return;
    refresh();
    Q_EMIT editFinished(drag == Drag::Move ? tr("Move") : tr("Resize"), m_beforeDrag, {});
}

void DesignCanvas::keyPressEvent(QKeyEvent *event)
{
    if (!m_tmpl)
        return;
    if (event->key() == Qt::Key_Delete) {
        if (m_band >= 0 && m_object >= 0) {
            const int band = m_band;
            const int object = m_object;
            m_object = -1;
            edit(tr("Delete object"), [&](ReportTemplate &t) { t.bands[band].objects.removeAt(object); });
        } else if (m_band >= 0) {
            const int band = m_band;
            m_band = -1;
            edit(tr("Delete band"), [&](ReportTemplate &t) { t.bands.removeAt(band); });
        }
        Q_EMIT selectionChanged();
        return;
    }
    double dx = 0;
    double dy = 0;
    switch (event->key()) {
    case Qt::Key_Left: dx = -kSnapMm; break;
    case Qt::Key_Right: dx = kSnapMm; break;
    case Qt::Key_Up: dy = -kSnapMm; break;
    case Qt::Key_Down: dy = kSnapMm; break;
    default: QWidget::keyPressEvent(event); return;
    }
    if (!selected())
        return;
    const int band = m_band;
    const int object = m_object;
    const bool resize = event->modifiers() & Qt::ShiftModifier;
    edit(
        resize ? tr("Resize") : tr("Move"),
        [&](ReportTemplate &t) {
            ReportObject &obj = t.bands[band].objects[object];
            if (resize) {
                obj.widthMm = std::max(kSnapMm, obj.widthMm + dx);
                obj.heightMm = std::max(obj.kind == ReportObject::Kind::Line ? 0.0 : kSnapMm, obj.heightMm + dy);
            } else {
                obj.xMm = std::max(0.0, obj.xMm + dx);
                obj.yMm = std::max(0.0, obj.yMm + dy);
            }
        },
        QStringLiteral("key:%1:%2:%3").arg(band).arg(object).arg(resize));
}

void DesignCanvas::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
}

void DesignCanvas::dragMoveEvent(QDragMoveEvent *event)
{
    if (m_tmpl && event->mimeData()->hasText() && bandAt(event->position()) >= 0)
        event->acceptProposedAction();
    else
        event->ignore();
}

void DesignCanvas::dropEvent(QDropEvent *event)
{
    const QPointF pos = event->position();
    const int band = m_tmpl ? bandAt(pos) : -1;
    if (band < 0)
        return;
    const QString text = event->mimeData()->text();
    const int object = objectAt(band, pos);
    if (object >= 0 && m_tmpl->bands.at(band).objects.at(object).kind == ReportObject::Kind::Text) {
        edit(tr("Insert into text"), [&](ReportTemplate &t) { t.bands[band].objects[object].text += text; });
        select(band, object);
    } else {
        const double ppm = pixelsPerMm();
        ReportObject obj;
        obj.name = m_tmpl->uniqueName(QStringLiteral("Memo"));
        obj.text = text;
        obj.xMm = std::max(0.0, snap(pos.x() / ppm - m_tmpl->page.leftMarginMm));
        obj.yMm = std::max(0.0, snap((pos.y() - bandTop(band)) / ppm));
        obj.widthMm = 40;
        edit(tr("Add text"), [&](ReportTemplate &t) { t.bands[band].objects.append(obj); });
        select(band, static_cast<int>(m_tmpl->bands.at(band).objects.size()) - 1);
    }
    event->acceptProposedAction();
}

} // namespace report
