/*
 * A designer canvas that draws the template's bands one below another, each under a label strip,
 * and edits them by mouse, keyboard, clipboard and drops. Template values are in millimetres and
 * become pixels through pixelsPerMm, and bandTop places each band below the strips and bands above
 * it. The selection is a list of band and object index pairs, and the current band follows the
 * last selected object. One-step changes go through edit, which copies the template first and
 * emits editFinished only if something changed. Mouse drags change the template live and emit once
 * on release, against the snapshot taken on press.
 */
#include "report/DesignCanvas.h"

#include "report/PagePainter.h"
#include "report/TemplateJson.h"

#include <QClipboard>
#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QWheelEvent>

namespace report {

namespace {

constexpr double kHandlePx = 7;
// How near the lower edge of a band the mouse grips it.
constexpr double kEdgePx = 3;

// Indexes the names by the value of Band::Kind, so they follow that enum's order.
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
    // Text with an opening bracket is taken to hold an expression, which only has a value when the
    // report runs, so a fixed number is shown instead.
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
    // Old indexes mean nothing in a new template, so the band and the selection are reset.
    m_tmpl = tmpl;
    m_band = -1;
    m_selection.clear();
    refresh();
    Q_EMIT selectionChanged();
}

void DesignCanvas::refresh()
{
    // Drops a current band and any selected objects whose indexes are no longer in the template,
    // since bands and objects may have been removed.
    if (m_tmpl) {
        if (m_band >= m_tmpl->bands.size())
            m_band = -1;
        m_selection.removeIf([this](const ObjectRef &ref) {
            return ref.first >= m_tmpl->bands.size() || ref.second >= m_tmpl->bands.at(ref.first).objects.size();
        });
    }
    updateGeometry();
    // Resizing to sizeHint lets the widget grow and shrink with zoom and band heights.
    resize(sizeHint());
    update();
}

void DesignCanvas::select(int band, int object)
{
    // An object of -1 selects only the band. The object selection empties while m_band stays, and
    // the band switch is made and signalled here.
    setSelection(object >= 0 ? QList<ObjectRef>{{band, object}} : QList<ObjectRef>{});
    if (object < 0 && m_band != band) {
        m_band = band;
        update();
        Q_EMIT selectionChanged();
    }
}

void DesignCanvas::setSelection(const QList<ObjectRef> &objects)
{
    // The current band follows the last selected object; an empty selection keeps it.
    const int band = objects.isEmpty() ? m_band : objects.last().first;
    if (objects == m_selection && band == m_band)
        return;
    m_selection = objects;
    m_band = band;
    update();
    Q_EMIT selectionChanged();
}

void DesignCanvas::toggle(int band, int object)
{
    QList<ObjectRef> objects = m_selection;
    // Removes the object if it was selected and otherwise adds it.
    if (!objects.removeOne({band, object}))
        objects.append({band, object});
    setSelection(objects);
}

void DesignCanvas::setZoom(double zoom)
{
    // The zoom is clamped, and a zoom equal to the current one changes nothing and emits nothing.
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    if (qFuzzyCompare(zoom, m_zoom))
        return;
    m_zoom = zoom;
    refresh();
    Q_EMIT zoomChanged(m_zoom);
}

double DesignCanvas::pixelsPerMm() const
{
    // Divides the logical DPI by 25.4 mm per inch: 96 DPI gives about 3.78 px per mm, and 7.56 at
    // zoom 2.
    return logicalDpiX() / 25.4 * m_zoom;
}

double DesignCanvas::bandTop(int band) const
{
    // Every band sits below its own label strip. Band 0 starts at kStripPx, and band 1 starts at 2
    // × kStripPx plus band 0's height in pixels.
    double y = kStripPx;
    for (int i = 0; i < band; ++i)
        y += m_tmpl->bands.at(i).heightMm * pixelsPerMm() + kStripPx;
    return y;
}

QRectF DesignCanvas::bandRect(int band) const
{
    const double ppm = pixelsPerMm();
    // The band spans the whole page width; objects sit inside it, offset by the left margin.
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
    // bandTop past the last band is the bottom of the last band plus one strip; 40 px more leave
    // room below.
    return {qCeil(m_tmpl->page.pageSizeMm().width() * pixelsPerMm()) + 1, qCeil(bandTop(bands)) + 40};
}

int DesignCanvas::bandAt(const QPointF &pos) const
{
    for (int i = 0; i < m_tmpl->bands.size(); ++i) {
        // The area is widened upwards to include the band's label strip, so clicking the strip
        // picks the band.
        const QRectF area = bandRect(i).adjusted(0, -kStripPx, 0, 0);
        if (area.contains(pos))
            return i;
    }
    return -1;
}

int DesignCanvas::bandEdgeAt(const QPointF &pos) const
{
    for (int i = 0; i < m_tmpl->bands.size(); ++i) {
        const QRectF area = bandRect(i);
        // Matches within kEdgePx of a band's lower edge, anywhere across the page.
        if (pos.x() >= area.left() && pos.x() <= area.right() && std::abs(pos.y() - area.bottom()) <= kEdgePx)
            return i;
    }
    return -1;
}

int DesignCanvas::objectAt(int band, const QPointF &pos) const
{
    // Searched last to first, so the object painted on top wins; the 2 px margin makes thin lines
    // easier to hit.
    for (int i = static_cast<int>(m_tmpl->bands.at(band).objects.size()) - 1; i >= 0; --i) {
        if (objectRect(band, i).adjusted(-2, -2, 2, 2).contains(pos))
            return i;
    }
    return -1;
}

QRectF DesignCanvas::handleRect() const
{
    // The resize handle exists only for a single selected object and is centred on its lower right
    // corner.
    if (m_selection.size() != 1)
        return {};
    const QRectF r = objectRect(m_selection.first().first, m_selection.first().second);
    return {r.right() - kHandlePx / 2, r.bottom() - kHandlePx / 2, kHandlePx, kHandlePx};
}

ReportObject *DesignCanvas::primary()
{
    if (!m_tmpl || m_selection.isEmpty())
        return nullptr;
    // Returns the last selected object, which is the one resizing by the handle acts on.
    return &m_tmpl->bands[m_selection.last().first].objects[m_selection.last().second];
}

double DesignCanvas::snap(double mm) const
{
    // Free placement still keeps tenths of a millimetre, as the property panel shows them.
    const double step = m_snap ? kSnapMm : 0.1;
    return std::round(mm / step) * step;
}

void DesignCanvas::edit(const QString &label, const std::function<void(ReportTemplate &)> &change,
                        const QString &mergeKey)
{
    // Keeps a full copy of the template from before the change, and the signal hands it out with
    // the label and merge key. A change that leaves the template equal emits nothing.
    const ReportTemplate before = *m_tmpl;
    change(*m_tmpl);
    if (*m_tmpl == before)
        return;
    refresh();
    Q_EMIT editFinished(label, before, mergeKey);
}

void DesignCanvas::copySelection()
{
    if (!m_tmpl || m_selection.isEmpty())
        return;
    // The copied objects go into a one-band template so that TemplateJson can write them, and the
    // clipboard takes ownership of the mime data.
    ReportTemplate copied;
    Band band;
    for (const auto &[b, o] : std::as_const(m_selection))
        band.objects.append(m_tmpl->bands.at(b).objects.at(o));
    copied.bands.append(band);
    auto *mime = new QMimeData;
    mime->setData(QLatin1String(kMimeType), TemplateJson::write(copied));
    QGuiApplication::clipboard()->setMimeData(mime);
}

void DesignCanvas::paste()
{
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    if (!m_tmpl || !mime || !mime->hasFormat(QLatin1String(kMimeType)))
        return;
    // Pastes into the current band, or into the first band when none is current.
    const int band = m_band >= 0 ? m_band : (m_tmpl->bands.isEmpty() ? -1 : 0);
    if (band < 0)
        return;
    QList<ReportObject> objects;
    try {
        const ReportTemplate copied = TemplateJson::read(mime->data(QLatin1String(kMimeType)));
        for (const Band &b : copied.bands)
            objects += b.objects;
    } catch (const std::exception &) {
        // Something else under our format name: nothing to paste.
        return;
    }
    if (objects.isEmpty())
        return;
    static const QRegularExpression kTrailingDigits(QStringLiteral("\\d+$"));
    QList<ObjectRef> pasted;
    edit(tr("Paste"), [&](ReportTemplate &t) {
        for (ReportObject obj : std::as_const(objects)) {
            // Trailing digits are stripped before a unique name is made. "Memo12" starts from
            // "Memo", and a name made only of digits also starts from "Memo".
            QString prefix = obj.name;
            prefix.remove(kTrailingDigits);
            obj.name = t.uniqueName(prefix.isEmpty() ? QStringLiteral("Memo") : prefix);
            // Shifted by kPasteOffsetMm, so that copies pasted into the band of their originals do
            // not cover them exactly.
            obj.xMm += kPasteOffsetMm;
            obj.yMm += kPasteOffsetMm;
            t.bands[band].objects.append(obj);
            // Pasted objects are appended, so each one takes the band's last index at that moment.
            pasted.append({band, static_cast<int>(t.bands.at(band).objects.size()) - 1});
        }
    });
    setSelection(pasted);
}

void DesignCanvas::align(Edge edge)
{
    if (!m_tmpl || m_selection.size() < 2)
        return;
    const auto edgeOf = [edge](const ReportObject &o) {
        switch (edge) {
        case Edge::Left: return o.xMm;
        case Edge::Top: return o.yMm;
        case Edge::Right: return o.xMm + o.widthMm;
        case Edge::Bottom: return o.yMm + o.heightMm;
        }
        return 0.0;
    };
    // Aligns to the outermost edge: the smallest left or top, or the largest right or bottom. With
    // right edges at 50 and 70 mm, a 30 mm wide object moves to x = 40.
    double target = edgeOf(m_tmpl->bands.at(m_selection.first().first).objects.at(m_selection.first().second));
    for (const auto &[b, o] : std::as_const(m_selection)) {
        const double value = edgeOf(m_tmpl->bands.at(b).objects.at(o));
        target = edge == Edge::Left || edge == Edge::Top ? std::min(target, value) : std::max(target, value);
    }
    // Indexed by the value of Edge, so the labels follow that enum's order.
    static const char *const kLabels[] = {"Align left", "Align top", "Align right", "Align bottom"};
    edit(tr(kLabels[static_cast<int>(edge)]), [&](ReportTemplate &t) {
        for (const auto &[b, o] : std::as_const(m_selection)) {
            ReportObject &obj = t.bands[b].objects[o];
            switch (edge) {
            case Edge::Left: obj.xMm = target; break;
            case Edge::Top: obj.yMm = target; break;
            // Clamped at 0, so an object wider than the target leaves its right or bottom edge
            // past the target.
            case Edge::Right: obj.xMm = std::max(0.0, target - obj.widthMm); break;
            case Edge::Bottom: obj.yMm = std::max(0.0, target - obj.heightMm); break;
            }
        }
    });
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
        // The strip is highlighted only when the band is selected with no objects.
        painter.fillRect(strip, b == m_band && m_selection.isEmpty() ? QColor(255, 210, 120) : QColor(220, 225, 235));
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
        // Grid lines run every 5 mm from the left margin within the band.
        for (double x = left; x <= right; x += 5 * ppm)
            painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        for (double y = area.top(); y <= area.bottom(); y += 5 * ppm)
            painter.drawLine(QPointF(left, y), QPointF(right, y));
        // Dashed lines mark the left and right margins.
        painter.setPen(QPen(QColor(170, 170, 220), 1, Qt::DashLine));
        painter.drawLine(QPointF(left, area.top()), QPointF(left, area.bottom()));
        painter.drawLine(QPointF(right, area.top()), QPointF(right, area.bottom()));
        for (int o = 0; o < band.objects.size(); ++o) {
            const ReportObject &obj = band.objects.at(o);
            PreparedItem item;
            item.source = &obj;
            // PagePainter works in page millimetres. Dividing the band's pixel top by ppm gives a
            // millimetre value that paints back at that same pixel top.
            item.rectMm =
                QRectF(m_tmpl->page.leftMarginMm + obj.xMm, area.top() / ppm + obj.yMm, obj.widthMm, obj.heightMm);
            // Barcodes show sample data, and rich text objects are painted from their text as rich
            // text.
            item.text = obj.kind == ReportObject::Kind::Barcode ? sampleBarcode(obj) : obj.text;
            if (obj.kind == ReportObject::Kind::RichText)
                item.richText = obj.text;
            PagePainter::paintItem(painter, item, ppm);
            // Objects without a frame get a dotted outline so that they stay visible; lines get
            // none.
            if (obj.frameSides == 0 && obj.kind != ReportObject::Kind::Line) {
                painter.setPen(QPen(QColor(190, 190, 190), 1, Qt::DotLine));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(objectRect(b, o));
            }
        }
    }
    painter.setPen(QPen(QColor(0, 90, 200), 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    for (const auto &[band, object] : std::as_const(m_selection))
        painter.drawRect(objectRect(band, object));
    if (m_selection.size() == 1)
        painter.fillRect(handleRect(), QColor(0, 90, 200));
    // Draws the rubber band rectangle while a selection is being dragged out.
    if (m_drag == Drag::Rubber) {
        painter.setPen(QPen(QColor(0, 90, 200), 1, Qt::DotLine));
        painter.fillRect(m_rubber.normalized(), QColor(0, 90, 200, 30));
        painter.drawRect(m_rubber.normalized());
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
    m_pressPos = pos;
    // Takes the snapshot for the single editFinished that is emitted on release, since drags
    // change the template directly.
    m_beforeDrag = *m_tmpl;
    // The hit tests run in order: the resize handle first, then a band's lower edge, then objects
    // and empty band area.
    if (!handleRect().isEmpty() && handleRect().adjusted(-2, -2, 2, 2).contains(pos)) {
        m_drag = Drag::Resize;
    } else if (const int edge = bandEdgeAt(pos); edge >= 0) {
        m_drag = Drag::ResizeBand;
        m_dragBand = edge;
        m_pressHeightMm = m_tmpl->bands.at(edge).heightMm;
        select(edge, -1);
        // Band resizing returns early because it uses m_pressHeightMm rather than the objects'
        // rectangles.
        return;
    } else {
        const int band = bandAt(pos);
        const int object = band >= 0 ? objectAt(band, pos) : -1;
        // Shift-click toggles the object and starts no drag.
        if (object >= 0 && (event->modifiers() & Qt::ShiftModifier)) {
            toggle(band, object);
            return;
        }
        // A press on empty space selects the band and starts a rubber band; outside every band,
        // band is -1.
        if (object < 0) {
            select(band, -1);
            m_drag = Drag::Rubber;
            m_rubber = QRectF(pos, pos);
            return;
        }
        // Pressing an object that is already selected keeps the whole selection, so all of it
        // moves.
        if (!m_selection.contains(ObjectRef{band, object}))
            select(band, object);
        m_drag = Drag::Move;
    }
    // Stores the rectangles at press time, in selection order. Move pairs them with the selection
    // by index, and Resize takes the last one.
    m_pressRectsMm.clear();
    for (const auto &[b, o] : std::as_const(m_selection))
        m_pressRectsMm.append(m_tmpl->bands.at(b).objects.at(o).rectMm());
}

void DesignCanvas::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF pos = event->position();
    if (m_drag == Drag::None) {
        if (!m_tmpl)
            return;
        // Without a drag, only the cursor follows what lies under the mouse.
        const bool onHandle = handleRect().contains(pos);
        setCursor(onHandle ? Qt::SizeFDiagCursor : bandEdgeAt(pos) >= 0 ? Qt::SizeVerCursor : Qt::ArrowCursor);
        return;
    }
    // Offsets are measured from the press point and applied to press-time values, so snapping does
    // not accumulate over moves.
    const QPointF deltaMm = (pos - m_pressPos) / pixelsPerMm();
    switch (m_drag) {
    case Drag::Rubber:
        m_rubber.setBottomRight(pos);
        update();
        return;
    case Drag::ResizeBand:
        // Bands keep a height of at least one snap step.
        m_tmpl->bands[m_dragBand].heightMm = std::max(kSnapMm, snap(m_pressHeightMm + deltaMm.y()));
        m_dragged = true;
        refresh();
        return;
    case Drag::Move:
        for (int i = 0; i < m_selection.size(); ++i) {
            ReportObject &obj = m_tmpl->bands[m_selection.at(i).first].objects[m_selection.at(i).second];
            obj.xMm = std::max(0.0, snap(m_pressRectsMm.at(i).left() + deltaMm.x()));
            obj.yMm = std::max(0.0, snap(m_pressRectsMm.at(i).top() + deltaMm.y()));
        }
        break;
    case Drag::Resize:
        if (ReportObject *obj = primary()) {
            obj->widthMm = std::max(kSnapMm, snap(m_pressRectsMm.last().width() + deltaMm.x()));
            // Lines may have zero height, while other objects keep at least one snap step.
            obj->heightMm = std::max(obj->kind == ReportObject::Kind::Line ? 0.0 : kSnapMm,
                                     snap(m_pressRectsMm.last().height() + deltaMm.y()));
        }
        break;
    case Drag::None: return;
    }
    // Only a real move marks the drag, so a plain click emits no edit.
    m_dragged = true;
    update();
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent *)
{
    const Drag drag = m_drag;
    m_drag = Drag::None;
    if (drag == Drag::Rubber) {
        const QRectF area = m_rubber.normalized();
        update();
        // A click without a drag keeps the band selected.
        if (area.width() < 3 && area.height() < 3)
            return;
        QList<ObjectRef> caught;
        for (int b = 0; b < m_tmpl->bands.size(); ++b) {
            for (int o = 0; o < m_tmpl->bands.at(b).objects.size(); ++o) {
                // Catches objects of every band whose outline meets the rubber band. Each outline
                // is widened by half a pixel so that lines with no height still count.
                if (area.intersects(objectRect(b, o).adjusted(-0.5, -0.5, 0.5, 0.5)))
                    caught.append({b, o});
            }
        }
        setSelection(caught);
        return;
    }
    // The live changes are already in the template; this only reports them, against the press
    // snapshot, when they changed something.
    if (drag == Drag::None || !m_dragged || *m_tmpl == m_beforeDrag)
        return;
    refresh();
    const QString label = drag == Drag::Move ? tr("Move") : drag == Drag::ResizeBand ? tr("Resize band") : tr("Resize");
    Q_EMIT editFinished(label, m_beforeDrag, {});
}

void DesignCanvas::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier) || event->angleDelta().y() == 0) {
        event->ignore();
        return;
    }
    // Ctrl with the wheel zooms by a factor of 1.25 per step in either direction; other wheel
    // events go to the parent.
    setZoom(event->angleDelta().y() > 0 ? m_zoom * 1.25 : m_zoom / 1.25);
    event->accept();
}

void DesignCanvas::deleteSelection()
{
    if (!m_selection.isEmpty()) {
        QList<ObjectRef> doomed = m_selection;
        // Later indexes first, so that earlier ones stay valid.
        std::sort(doomed.begin(), doomed.end(), std::greater<>());
        // Cleared before the edit because the indexes would name other objects once these are
        // removed.
        m_selection.clear();
        edit(tr("Delete object"), [&](ReportTemplate &t) {
            for (const auto &[b, o] : std::as_const(doomed))
                t.bands[b].objects.removeAt(o);
        });
    } else if (m_band >= 0) {
        const int band = m_band;
        // With no objects selected, Delete removes the current band itself.
        m_band = -1;
        edit(tr("Delete band"), [&](ReportTemplate &t) { t.bands.removeAt(band); });
    }
    Q_EMIT selectionChanged();
}

void DesignCanvas::moveSelection(double dx, double dy, bool resize)
{
    QString key;
    // The merge key names the selected indexes and whether this is a resize, so repeated arrow
    // presses on the same objects share one key.
    for (const auto &[b, o] : std::as_const(m_selection))
        key += QStringLiteral(":%1.%2").arg(b).arg(o);
    edit(
        resize ? tr("Resize") : tr("Move"),
        [&](ReportTemplate &t) {
            for (const auto &[b, o] : std::as_const(m_selection)) {
                ReportObject &obj = t.bands[b].objects[o];
                if (resize) {
                    // Keyboard steps are not snapped; they are only kept at the same minimums as
                    // mouse edits.
                    obj.widthMm = std::max(kSnapMm, obj.widthMm + dx);
                    obj.heightMm = std::max(obj.kind == ReportObject::Kind::Line ? 0.0 : kSnapMm, obj.heightMm + dy);
                } else {
                    obj.xMm = std::max(0.0, obj.xMm + dx);
                    obj.yMm = std::max(0.0, obj.yMm + dy);
                }
            }
        },
        QStringLiteral("key%1:%2").arg(key).arg(resize));
}

void DesignCanvas::keyPressEvent(QKeyEvent *event)
{
    if (!m_tmpl)
        return;
    if (event->matches(QKeySequence::Copy)) {
        copySelection();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        paste();
        return;
    }
    if (event->key() == Qt::Key_Delete) {
        deleteSelection();
        return;
    }
    double dx = 0;
    double dy = 0;
    switch (event->key()) {
    // Arrow keys step by kSnapMm, and with Shift they resize instead of moving.
    case Qt::Key_Left: dx = -kSnapMm; break;
    case Qt::Key_Right: dx = kSnapMm; break;
    case Qt::Key_Up: dy = -kSnapMm; break;
    case Qt::Key_Down: dy = kSnapMm; break;
    // Other keys go to the base class.
    default: QWidget::keyPressEvent(event); return;
    }
    if (!m_selection.isEmpty())
        moveSelection(dx, dy, event->modifiers() & Qt::ShiftModifier);
}

void DesignCanvas::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
}

void DesignCanvas::dragMoveEvent(QDragMoveEvent *event)
{
    // Text drags are accepted only over a band or its strip.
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
    // Dropping onto a text object appends the text to it. Anywhere else, the drop creates a 40 mm
    // wide object holding the text at the snapped drop point.
    if (object >= 0 && m_tmpl->bands.at(band).objects.at(object).kind == ReportObject::Kind::Text) {
        edit(tr("Insert into text"), [&](ReportTemplate &t) { t.bands[band].objects[object].text += text; });
        select(band, object);
    } else {
        const double ppm = pixelsPerMm();
        ReportObject obj;
        obj.name = m_tmpl->uniqueName(QStringLiteral("Memo"));
        obj.text = text;
        // The drop position is taken relative to the page's left margin and the band's top, and is
        // never negative.
        obj.xMm = std::max(0.0, snap(pos.x() / ppm - m_tmpl->page.leftMarginMm));
        obj.yMm = std::max(0.0, snap((pos.y() - bandTop(band)) / ppm));
        obj.widthMm = 40;
        edit(tr("Add text"), [&](ReportTemplate &t) { t.bands[band].objects.append(obj); });
        // The new object is the band's last.
        select(band, static_cast<int>(m_tmpl->bands.at(band).objects.size()) - 1);
    }
    event->acceptProposedAction();
}

} // namespace report
