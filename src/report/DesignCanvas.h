#pragma once

#include "report/ReportTemplate.h"

#include <QWidget>

namespace report {

// The designer's page: bands stacked under their title strips, objects drawn as they will
// print, a millimetre grid. Objects are selected by click, Shift+click or a rubber band,
// moved and resized with mouse or keyboard, copied and pasted, aligned; bands are resized
// by dragging their lower edge; Ctrl+wheel zooms. Fields and script functions dragged from
// the data tree are dropped as texts.
class DesignCanvas : public QWidget
{
    Q_OBJECT
public:
    // One object by its band's and its own index.
    using ObjectRef = std::pair<int, int>;
    enum class Edge { Left, Top, Right, Bottom };

    static constexpr int kStripPx = 18;
    static constexpr double kSnapMm = 1.0;
    static constexpr double kPasteOffsetMm = 5.0;
    static constexpr double kMinZoom = 0.25;
    static constexpr double kMaxZoom = 4.0;
    // Clipboard format of copied objects: a template text holding one band with them.
    static constexpr auto kMimeType = "application/x-velmor-report-objects";

    explicit DesignCanvas(QWidget *parent = nullptr);

    // The template stays owned by the designer; the canvas edits it in place and reports
    // every finished edit with the state before it.
    void setTemplate(ReportTemplate *tmpl);
    void refresh();

    // The band selected, or the band of the object selected last.
    int selectedBand() const { return m_band; }
    // The object selected last, which the property panel shows; -1 for none.
    int selectedObject() const { return m_selection.isEmpty() ? -1 : m_selection.last().second; }
    const QList<ObjectRef> &selection() const { return m_selection; }
    void select(int band, int object);
    void setSelection(const QList<ObjectRef> &objects);

    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    bool snapToGrid() const { return m_snap; }
    void setSnapToGrid(bool on) { m_snap = on; }

    void copySelection();
    void paste();
    // Moves the selected objects so that their given edges line up with the outermost one.
    void align(Edge edge);

    double pixelsPerMm() const;
    QRectF bandRect(int band) const;
    QRectF objectRect(int band, int object) const;
    QSize sizeHint() const override;

Q_SIGNALS:
    void selectionChanged();
    void zoomChanged(double zoom);
    void editFinished(const QString &label, const ReportTemplate &before, const QString &mergeKey);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    enum class Drag { None, Move, Resize, ResizeBand, Rubber };

    double bandTop(int band) const;
    int bandAt(const QPointF &pos) const;
    // The band whose lower edge is under the position, or -1.
    int bandEdgeAt(const QPointF &pos) const;
    int objectAt(int band, const QPointF &pos) const;
    QRectF handleRect() const;
    ReportObject *primary();
    void toggle(int band, int object);
    void deleteSelection();
    void moveSelection(double dx, double dy, bool resize);
    void edit(const QString &label, const std::function<void(ReportTemplate &)> &change, const QString &mergeKey = {});
    double snap(double mm) const;

    ReportTemplate *m_tmpl = nullptr;
    int m_band = -1;
    QList<ObjectRef> m_selection;
    double m_zoom = 1.0;
    bool m_snap = true;
    Drag m_drag = Drag::None;
    QPointF m_pressPos;
    QList<QRectF> m_pressRectsMm;
    int m_dragBand = -1;
    double m_pressHeightMm = 0;
    QRectF m_rubber;
    ReportTemplate m_beforeDrag;
    bool m_dragged = false;
};

} // namespace report
